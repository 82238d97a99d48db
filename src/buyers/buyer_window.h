#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <array>

namespace buyers {

// A flag column as its check box shows it: ticked only when it reads as true; NULL does not.
QString flag(platform::data::Recordset& row, const QString& column);

// Retail buyers: a motorcycle is found by document, engine, plate or plate serial, and its
// buyer, the eight paperwork steps of the sale, its plate, guarantee and insurance rows are saved
// with it.
class Form18 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1, Rs2;
    // The dealer chosen at the last activation; "" when none.
    QString Kandid_Choice;

    // One paperwork step: its check box, date box and the buy columns they fill.
    struct Step {
        const char* check;
        QString caption;
        const char* date;
        QString dateCaption;
        const char* flagColumn;
        const char* dateColumn;
        const char* enterNext; // where Enter in the check box sends the focus
    };
    static constexpr int kSteps = 8;
    static const std::array<Step, kSteps>& steps();

    struct Controls {
        QLineEdit* txtDoc_No = nullptr;
        QCheckBox* Check1 = nullptr;
        QLabel* Shape3 = nullptr;
        QLineEdit *Text1 = nullptr, *Text7 = nullptr;
        QComboBox* txtMotor_No = nullptr;
        QLineEdit *txtCover_NO = nullptr, *Text6 = nullptr, *Text2 = nullptr, *txtPelak = nullptr;
        QComboBox* txtPelak_Serial = nullptr;
        QLabel* Label26 = nullptr;
        platform::toolkit::MaskedBox* Mask3 = nullptr;
        QLineEdit *Text5 = nullptr, *txtPro_Code = nullptr, *txtDesign = nullptr, *txtColor = nullptr;
        QLabel* Label22 = nullptr;
        QLineEdit *txtBuy_Name = nullptr, *txtBuy_Father = nullptr, *txtBuy_ID_No = nullptr;
        platform::toolkit::MaskedBox* txtBuy_Reg_Date = nullptr;
        QLineEdit* Text8 = nullptr;
        platform::toolkit::MaskedBox* Mask11 = nullptr;
        QLineEdit *txtBuy_Sodor = nullptr, *txtBuy_Address = nullptr, *txtBuy_National_Code = nullptr,
                  *txtBuy_Pro_Code = nullptr, *txtBuy_Job = nullptr, *txtBuy_Tel = nullptr, *Text9 = nullptr;
        std::array<QCheckBox*, kSteps> stepCheck{};
        std::array<platform::toolkit::MaskedBox*, kSteps> stepDate{};
        QLineEdit* Text4 = nullptr;
        QPushButton *cmdOK = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Told by the look-ups and by a save that finds no motorcycle of the document.
    static inline const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
    enum class Key { Document, Engine, Plate, Serial };
    void lookup(Key key);
    void emptyWindow(Key key);
    // Every step unticked and undated, the serial caption emptied.
    void emptySteps();
    void showProduction(Key key);
    // False when the buyer could not be read (told).
    bool showBuyer();
    void notFoundOrRefused(Key key);
    void Step_KeyPress(int index, int& KeyAscii);
    void cmdOK_Click();
    void writeRows(const QString& doc);
    void Command2_Click();
    void clearAfterSave();

    Controls c_;
    // The boxes as laid out; the buyer's own show and write their columns of Buy.
    platform::toolkit::RecordFields boxes_;
    // The paperwork steps' check and date boxes, on their columns of Buy.
    platform::toolkit::RecordFields steps_;
    // The motorcycle of the last lookup that found it and was not refused: its document number
    // and its engine and frame numbers as stored. A save needs it and writes by it.
    struct {
        QString doc, engine, frame;
    } found_;
};

} // namespace buyers
