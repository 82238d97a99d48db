#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <functional>

namespace production {

// Number plates: a registered motorcycle, found by its document or engine number, gets its
// plate, plate series, traffic-police office and receipts written into its daily_make row, or
// its plate taken off again.
class Form4 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form4();
    ~Form4() override;

    platform::data::Recordset Rs1;

    // The documents without a plate, in numeric order, as Text1's list reads them.
    static const QString kDocumentList;

    struct Controls {
        QComboBox* Text1 = nullptr;  // document number, with the documents that have no plate
        QLineEdit* Text6 = nullptr;  // product code
        QLineEdit* Text7 = nullptr;  // engine number
        QLineEdit* Text8 = nullptr;  // frame number
        QLineEdit* Text9 = nullptr;  // colour code
        QLineEdit* Text13 = nullptr; // colour name
        QLineEdit* Text10 = nullptr; // design code
        QLineEdit* Text14 = nullptr; // design name
        QLineEdit* Text2 = nullptr;  // plate number
        QLabel* Label13 = nullptr;   // name of the plate series, as it will be saved
        QComboBox* Combo1 = nullptr; // plate series
        QComboBox* Text15 = nullptr; // traffic-police office
        QLineEdit* Text11 = nullptr; // model
        platform::toolkit::MaskedBox* Text3 = nullptr; // installation date
        QLineEdit* Text4 = nullptr;                    // receipt number
        platform::toolkit::MaskedBox* Text5 = nullptr; // receipt date
        QLineEdit* Text12 = nullptr;                   // duty receipt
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
    void Text1_KeyPress(int& KeyAscii);
    void Text7_KeyPress(int& KeyAscii);
    void Combo1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();

    // The documents without a plate, into Text1's list.
    void loadDocuments();
    // The office's name after its code in Text15, as the list items read.
    void showOfficeName();
    void showColourAndDesignNames();
    void lookUp(const QString& typedIn, const QString& sql, const QStringList& alsoEmpty);
    // The motorcycle found into the boxes, with the focus on its plate.
    void showMotorcycle(const QString& foundBy);
    bool writeFound(const QString& doc, const std::function<void()>& set);

    Controls c_;
    platform::toolkit::RecordFields table_;
};

} // namespace production
