#pragma once
#include "backup/transfer_file.h"
#include "platform/data/connection.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <memory>

namespace backup {

// What the two transfer windows share: a fixed border, the program's Access file, open while
// the window is, and their table of boxes.
class TransferWindow : public platform::toolkit::Form {
    Q_OBJECT
public:
    explicit TransferWindow(const QString& caption);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    platform::data::Connection Data1;
    platform::toolkit::RecordFields table_;
};

// Writes the transfer file: the production rows of a range of production dates and every buyer
// row, for another site to receive.
class Form23 : public TransferWindow {
    Q_OBJECT
public:
    Form23();

protected:
    void buildControls(QWidget* body) override;
    void Form_Activate() override;

private:
    void Command1_Click();
};

// Receives a transfer file: opens it from the incoming folder, merges it into the stores and
// files it away. No menu opens it; it is reached by its name.
class Form24 : public TransferWindow {
    Q_OBJECT
public:
    Form24();
    ~Form24() override;

protected:
    void buildControls(QWidget* body) override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void Command1_Click();
    void Command3_Click();
    QString chosenPath() const;
    QString folder() const;

    std::unique_ptr<ReceivedFile> Data2; // the received file, open from its opening to its filing
};

} // namespace backup
