#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace masterdata {

// Left, top, width, height in twips.
struct Twips {
    int left, top, width, height;
};

// What tells one code table from another: its table, columns, texts and layout.
struct CodeTableDesign {
    QString table;
    QString caption;
    QString codeColumn;
    QString nameColumn;        // as the queries read it
    QString nameColumnWritten; // as the save writes it
    QString codeCaption;
    QString nameCaption;
    int clientWidth, clientHeight;
    Twips text2, text1, command1, command2, command3, label2, label1, shape1;
    // Tab indexes of Text2, Text1, Command1, Command2, Command3.
    int tabIndex[5];
};

// A table of codes and names: look a name or a code up with Enter, save (asking before an
// overwrite), delete (asking first), close with Esc or "خروج".
class CodeTable : public platform::toolkit::Form {
    Q_OBJECT
public:
    explicit CodeTable(const CodeTableDesign& design);
    const CodeTableDesign& design() const { return design_; }

    platform::data::Recordset Rs1;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void Rs1_Close();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Text2_GotFocus();
    void Text2_KeyPress(int& KeyAscii);

private:
    void listRefill();
    void emptyBoxes();
    QString byCode() const;

    const CodeTableDesign& design_;
    // This load's controls.
    struct Controls {
        QComboBox* Text2 = nullptr;
        QLineEdit* Text1 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QFrame* Shape1 = nullptr;
    } c_;
};

// Colours.
class Form7 : public CodeTable {
public:
    Form7();
};

// Designs.
class Form8 : public CodeTable {
public:
    Form8();
};

// Traffic-police offices.
class Form9 : public CodeTable {
public:
    Form9();
};

} // namespace masterdata
