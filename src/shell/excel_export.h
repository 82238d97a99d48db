#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QString>
#include <functional>
#include <memory>

namespace shell {

// Opens a written workbook in the desktop's spreadsheet program.
using WorkbookOpener = std::function<void(const QString& path)>;
// Tests put their own opener here; an empty one brings back the desktop's.
void setWorkbookOpener(WorkbookOpener opener);

// Runs Export_Sql on Sql_Conn into a new workbook in a temporary folder, with a progress bar,
// opens it in the spreadsheet program and closes itself. Each load is one export.
class Form36 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form36();
    ~Form36() override;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;

private:
    struct Controls;
    std::unique_ptr<Controls> c_;
};

// Writes Export_Sql's rows into a workbook file whose drive, folder and name the user chooses.
class Form35 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form35();
    ~Form35() override;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;

private:
    struct Controls;
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change();

    std::unique_ptr<Controls> c_;
    platform::data::Recordset rs_; // kept by the window and reused for every export
};

} // namespace shell
