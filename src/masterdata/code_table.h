#pragma once
#include "masterdata/code_window.h"

#include <QRect>
#include <QString>

namespace masterdata {

// What tells one code table from another: its table, columns, texts and layout.
struct CodeTableDesign {
    CodeFamily family;
    QString caption;
    QString codeCaption;
    QString nameCaption;
    int clientWidth, clientHeight;
    // Left, top, width, height in twips.
    QRect text2, text1, command1, command2, command3, label2, label1, shape1;
    // Tab indexes of Text2, Text1, Command1, Command2, Command3.
    int tabIndex[5];
};

// A table of codes and names and nothing more.
class CodeTable : public CodeWindow {
    Q_OBJECT
public:
    explicit CodeTable(const CodeTableDesign& design);

protected:
    void buildControls(QWidget* body) override;

private:
    const CodeTableDesign& design_;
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
