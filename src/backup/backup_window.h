#pragma once
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <QString>

class QTreeView;

namespace backup {

// The backup window: the user picks a drive and a folder and the archive of today goes there.
class FrmBackUp : public platform::toolkit::Form {
    Q_OBJECT
public:
    FrmBackUp();

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;

private:
    void Drive1_Change();
    void Command1_Click();
    QComboBox* Drive1() const;
    QTreeView* Dir1() const;

    platform::toolkit::RecordFields table_;
};

} // namespace backup
