#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/record_fields.h"

#include <QString>

namespace masterdata {

// Where a code window keeps its rows.
struct CodeFamily {
    QString table;
    QString codeColumn;
    QString nameColumn; // as the list and the look-up by name spell it
    QString nameField;  // as the look-up by code reads it and the save writes it
    // A look-up that finds its row puts the focus back in the box it was typed in.
    bool focusBack = true;
};

// A box after the code and the name, Text<n> unless named, its caption Label<n> of
// `captionSize` standing at its right.
platform::toolkit::RecordField detail(int n, const QString& caption, const QRect& place, QSize captionSize,
                                      const QString& name = {},
                                      platform::toolkit::RecordField::Kind kind =
                                          platform::toolkit::RecordField::Text);

// A code window: a code box `Text1` and a name box `Text2` that lists every name, each looking
// its row up on Enter; save (asking before an overwrite), delete (asking first) and exit; Esc
// closes. One record set, `Rs1`, closed before every query. A window with more
// columns lays them out in its table of details; the hooks below add what a table cannot say.
class CodeWindow : public platform::toolkit::Form {
    Q_OBJECT
public:
    platform::data::Recordset Rs1;

protected:
    explicit CodeWindow(CodeFamily family);

    void Form_Load() override;
    void Form_Activate() override;

    void Text1_KeyPress(int& KeyAscii);
    void Text2_GotFocus();
    void Text2_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // This load's code box, name box and buttons, given by buildControls; connects their handlers.
    void connectFamily(QLineEdit* Text1, QComboBox* Text2, QPushButton* Command1, QPushButton* Command2,
                       QPushButton* Command3);
    QLineEdit* codeBox() const { return f_.Text1; }
    QComboBox* nameBox() const { return f_.Text2; }

    // The look-up by name: the name box's text, trimmed.
    virtual QString byName() const;
    // Both look-ups, once their query ran: the boxes they empty before reading the row.
    virtual void lookUpStarts() {}
    // Both look-ups: the other boxes from the row found.
    virtual void showRow() { details_.show(Rs1); }
    // The look-up by code found nothing: on to the save button.
    virtual void codeNotFound();
    // The save: the other columns, after the code and the name.
    virtual void writeRow() { details_.write(Rs1); }
    // After a delete: as after a save.
    virtual void afterDelete();

    QString byCode() const;
    // Every box emptied, the focus on the name box, the list read again.
    void emptyAndRelist();

    // The boxes after the code and the name, laid out by buildControls: shown, written and
    // emptied with them.
    platform::toolkit::RecordFields details_;

private:
    void listRefill();

    const CodeFamily family_;
    struct Controls {
        QLineEdit* Text1 = nullptr;
        QComboBox* Text2 = nullptr;
        QPushButton* Command1 = nullptr;
    } f_;
};

} // namespace masterdata
