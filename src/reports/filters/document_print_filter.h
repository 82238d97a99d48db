#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "shell/report_base.h"

#include <array>

namespace filters {

// The document print filter's controls as a print reads them: the document range, the two
// print offsets and the "كاردكس" tick.
struct DocumentPrintBounds : shell::Bounds {
    QString top, right;
    bool kardex = false;
};

// Reading makes the window's instance, unshown with empty boxes, when there is none.
class DocumentPrintReader : public shell::FilterReader<DocumentPrintBounds> {
public:
    DocumentPrintBounds read() const override;
};

// The prints a paper kind names under each button, in the order they are shown: the document
// button (documents) and the buyer button (buyer sheets). Options count from 1.
QStringList documentPrints(int option);
QStringList buyerPrints(int option);

// Vehicle documents and buyer sheets for a range of document numbers on pre-printed paper.
class Form22 : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1;

    struct Controls {
        std::array<QLineEdit*, 4> Text{};       // Text1 .. Text4
        std::array<QRadioButton*, 10> Option{}; // Option1 .. Option10
        QCheckBox* Check1 = nullptr;
        QPushButton* Command1 = nullptr; // "چاپ سند"
        QPushButton* Command3 = nullptr; // "چاپ خريدار"
        QPushButton* Command2 = nullptr; // "خروج"
    };
    const Controls& controls() const { return c_; }

    DocumentPrintBounds bounds() const;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Text2_KeyPress(int& KeyAscii);
    void print(bool documents);
    int chosenOption() const;

    Controls c_;
    bool centred_ = false;
};

// A grid and a button that were never given anything to do.
class Form28 : public platform::toolkit::Form {
    Q_OBJECT
protected:
    void buildControls(QWidget* body) override;
};

} // namespace filters
