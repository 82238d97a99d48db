#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QPointer>

namespace platform::data {
class RecordsetModel;
}

namespace production {

// The production office's daily register: each produced motorcycle is typed in, checked
// against the register and saved into daily_make with the next document number; the grid
// shows the day's motorcycles, or every motorcycle whose engine or frame number holds a text.
class Form3 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form3();

    // The day typed in the date box, into the grid, its last row current.
    void Grid_Init();
    // The grid's captions, hidden columns and widths, by position.
    void caption1();
    // Every motorcycle whose engine (motor_no) or frame (cover_no) number holds the typed text,
    // of any date, into the grid.
    void Srch(const QString& column, const QString& typed);
    // The next document number: the largest whole DocInt of the rows made after 1387, plus 1.
    qint64 nextDocument();
    qint64 freeDocument(); // nextDocument, past any number already stored
    bool showsProposal() const; // the document box holds the window's own proposal

    // Look-ups, save, delete and numbering.
    platform::data::Recordset Rs1;
    // What the grid shows.
    platform::data::Recordset Rs2;

    // The controls of the current load (null while unloaded).
    struct Controls {
        platform::toolkit::MaskedBox* Text9 = nullptr;  // production date
        platform::toolkit::MaskedBox* Text11 = nullptr; // model year
        QComboBox* Text8 = nullptr;                     // product
        QComboBox* Combo2 = nullptr;                    // design
        QLineEdit* Text5 = nullptr;                     // engine-number prefix
        QLineEdit* Text2 = nullptr;                     // engine number
        QLineEdit* Text1 = nullptr;                     // engine-number search
        QLineEdit* Text10 = nullptr;                    // frame-number prefix
        QLineEdit* Text3 = nullptr;                     // frame number
        QLineEdit* Text4 = nullptr;                     // frame-number search
        QComboBox* Combo1 = nullptr;                    // colour
        QLineEdit* Text7 = nullptr;                     // document number
        QLineEdit* Text6 = nullptr;                     // notes
        QTableView* DataGrid2 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Text8_GotFocus();
    void Text7_GotFocus();
    void Text9_KeyPress(int& KeyAscii);
    void Text8_KeyPress(int& KeyAscii);
    void Text2_KeyPress(int& KeyAscii);
    void Text3_KeyPress(int& KeyAscii);
    void Text7_KeyPress(int& KeyAscii);
    void DataGrid2_RowColChange();
    // Enter in the engine or frame box: the number, found by `exact` or held by a stored one
    // (`holding`), is told as `taken` or `held`; a new one moves the focus on.
    void checkNew(QWidget* box, const QString& exact, const QString& holding, const QString& taken, const QString& held,
                  QWidget* onward);

    // Shows the grid's record set, its last row current.
    void showGrid();

    Controls c_;
    QPointer<platform::data::RecordsetModel> model_;
    qint64 proposed_ = 0; // the last number the window proposed, 0 once used or replaced
    // The document box was left empty because its proposal could not be read: the save takes it.
    bool proposalUnread_ = false;
    bool fillingGrid_ = false;
};

} // namespace production
