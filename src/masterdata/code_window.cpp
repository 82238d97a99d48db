/*
 * Gives the code windows their common behaviour: finding a row by name or by code, saving it,
 * deleting it and refilling the list of names. The family supplies the table and columns from
 * which the queries are put together. Rs1 serves the list, the look-ups and the writes in turn, so
 * it is closed before a new read. A window must call connectFamily before Form_Load, which fills
 * the list through the stored boxes.
 */
#include "masterdata/code_window.h"
#include "masterdata/window_kit.h"
#include "platform/toolkit/record_steps.h"
#include "shell/module1.h"

#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace tk = platform::toolkit;
using platform::data::sqlText;

// The number n names the caption label and is also kept in the field: 5 gives Label5 and number 5.
tk::RecordField detail(int n, const QString& caption, const QRect& place, QSize captionSize,
                       const QString& name, tk::RecordField::Kind kind)
{
    tk::RecordField f = tk::placedBox(name, kind, place, QStringLiteral("Label%1").arg(n), caption,
                                      {captionSize.width(), 105, 0, captionSize.height()});
    f.number = n;
    return f;
}

CodeWindow::CodeWindow(CodeFamily family) : family_(std::move(family))
{
    setFixedBorder(true);
}

void CodeWindow::connectFamily(QLineEdit* Text1, QComboBox* Text2, QPushButton* Command1, QPushButton* Command2,
                               QPushButton* Command3)
{
    // These three are kept because later steps read, fill or focus them; the other two buttons
    // need just their click handlers.
    f_ = {Text1, Text2, Command1};
    tk::onKeyPress(Text1, [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onGotFocus(Text2, [this] { Text2_GotFocus(); });
    tk::onClick(Command1, [this] { Command1_Click(); });
    tk::onClick(Command2, [this] { Command2_Click(); });
    tk::onClick(Command3, [this] { Command3_Click(); });
}

// Finds the row by the code exactly as typed. The value is appended after arg has run, so a
// percent sign in it is not taken for a placeholder.
QString CodeWindow::byCode() const
{
    return QStringLiteral("select * from %1 where %2=").arg(family_.table, family_.codeColumn)
           + sqlText(f_.Text1->text());
}

// The name is trimmed as it is when saved, so stray spaces around it do not spoil the match.
QString CodeWindow::byName() const
{
    return QStringLiteral("select * from %1 where %2=").arg(family_.table, family_.nameColumn)
           + sqlText(vb::Trim(f_.Text2->currentText()));
}

// Takes over Rs1, so a row found by an earlier look-up is no longer available afterwards.
void CodeWindow::listRefill()
{
    kit::cancelAndClose(Rs1);
    tk::fillListSkippingFailures(f_.Text2, Rs1,
                  QStringLiteral("select * from %1 order by %2").arg(family_.table, family_.nameColumn),
                  family_.nameColumn);
}

void CodeWindow::Form_Load()
{
    // Rs1 needs its connection before listRefill opens it.
    tk::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
    listRefill();
}

void CodeWindow::Form_Activate()
{
    // This focus comes from code and not from the mouse, so Text2_GotFocus goes on to drop the
    // list.
    tk::attempt([&] { tk::setFocusTo(f_.Text2); });
}

void CodeWindow::Text2_GotFocus()
{
    // A click into the box leaves its text as it is: the first name is chosen only when the
    // focus arrives by a key or from code, where the user does not aim at the text.
    if (tk::focusByMouse())
        return;
    tk::attempt([&] { tk::dropDownNext(f_.Text2); });
}

// Look-up by name.
void CodeWindow::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != tk::vbKeyReturn)
        return;
    kit::cancelAndClose(Rs1);
    const bool read = tk::readOrTell([&] { Rs1.Open(byName()); });
    // Emptied even when the read failed, so the code of an earlier row does not stay beside
    // another name, where a save or delete would act on it.
    f_.Text1->clear();
    lookUpStarts();
    if (!read)
        return;
    // An unknown name sends the clerk to the code box, to give the new name its code.
    if (!tk::foundOrUnknown(Rs1)) {
        tk::attempt([&] { tk::setFocusTo(f_.Text1); });
        return;
    }
    tk::attempt([&] { f_.Text1->setText(tk::textOrThrow(Rs1, family_.codeColumn)); });
    showRow();
    if (family_.focusBack)
        tk::attempt([&] { tk::setFocusTo(f_.Text2); });
}

// Look-up by code, as typed.
void CodeWindow::Text1_KeyPress(int& KeyAscii)
{
    // Unlike the look-up by name, this one leaves the other box alone when nothing is found: a new
    // name typed before its code is still there to be saved.
    if (KeyAscii != tk::vbKeyReturn)
        return;
    kit::cancelAndClose(Rs1);
    const bool read = tk::readOrTell([&] { Rs1.Open(byCode()); });
    lookUpStarts();
    if (!read)
        return;
    if (!tk::foundOrUnknown(Rs1)) {
        codeNotFound();
        return;
    }
    tk::attempt([&] { f_.Text2->setEditText(tk::textOrThrow(Rs1, family_.nameField)); });
    showRow();
    if (family_.focusBack)
        tk::attempt([&] { tk::setFocusTo(f_.Text1); });
}

void CodeWindow::codeNotFound()
{
    // The code is free, so the save button is the next stop.
    tk::attempt([&] { tk::setFocusTo(f_.Command1); });
}

// Readies the window for the next entry after a save or delete. The old list is cleared before the
// refill, so a new name appears and a deleted one goes.
void CodeWindow::emptyAndRelist()
{
    f_.Text1->clear();
    f_.Text2->setEditText(QString());
    details_.clear();
    tk::attempt([&] { tk::setFocusTo(f_.Text2); });
    tk::Clear(f_.Text2);
    listRefill();
}

// Save: a new code is added; an existing one is overwritten after a question. A row is written
// only under a code, and a look-up or write that fails leaves every box as typed.
void CodeWindow::Command1_Click()
{
    if (vb::Trim(f_.Text1->text()).isEmpty()) {
        tk::tellIncomplete(f_.Text1, kit::incompleteInput);
        return;
    }
    // The row is looked up by the same untrimmed code that is then written into it. The name comes
    // from the box trimmed, and writeRow adds its part before saveRow finishes.
    const bool written = kit::saveRow(Rs1, byCode(), [&] {
        Rs1.Fields(family_.codeColumn) = f_.Text1->text();
        Rs1.Fields(family_.nameField) = vb::Trim(f_.Text2->currentText());
        writeRow();
    });
    if (written)
        emptyAndRelist();
}

void CodeWindow::Command2_Click()
{
    // The code alone decides which row goes; the name in the box plays no part. Without a deletion
    // the boxes keep their contents.
    if (kit::deleteRow(Rs1, byCode()))
        afterDelete();
}

void CodeWindow::afterDelete()
{
    emptyAndRelist();
}

void CodeWindow::Command3_Click()
{
    Unload();
}

} // namespace masterdata
