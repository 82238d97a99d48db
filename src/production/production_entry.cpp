#include "production/production_entry.h"
#include "production/lists.h"
#include "production/production_texts.h"
#include "production/register_numbers.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace production {

using namespace platform::toolkit;
using platform::data::sqlText;

namespace {

// A question of the save: Yes/No, No the default.
bool ask(const QString& text, const QString& title)
{
    return msgBox(text, vbYesNo + vbDefaultButton2, title) == vbYes;
}

QLabel* label(QWidget* body, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* l = control<QLabel>(body, name);
    l->setText(text);
    l->setAlignment(Qt::AlignCenter);
    place(l, left, top, width, height);
    return l;
}

} // namespace

Form3::Form3() = default;

void Form3::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(texts::kForm3Caption);
    setClientTwips(14790, 9255);
    setFont(uiFont(8.25));
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 255));
    body->setPalette(pal);

    auto masked = [&](const QString& name, const QString& mask) {
        auto* box = new MaskedBox(body, mask);
        box->setObjectName(name);
        applyControlDefaults(box);
        return box;
    };
    auto edit = [&](const QString& name) { return control<QLineEdit>(body, name); };

    c_.Text9 = masked(QStringLiteral("Text9"), QStringLiteral("####/##/##"));
    place(c_.Text9, 12120, 240, 1455, 375);
    c_.Text11 = masked(QStringLiteral("Text11"), QStringLiteral("####"));
    place(c_.Text11, 10800, 240, 735, 375);
    c_.Text8 = comboBox(body, QStringLiteral("Text8"));
    place(c_.Text8, 11160, 1320, 3255, 315);
    c_.Combo2 = comboBox(body, QStringLiteral("Combo2"));
    place(c_.Combo2, 9600, 1320, 1575, 315);
    c_.Text5 = edit(QStringLiteral("Text5"));
    place(c_.Text5, 7800, 960, 1815, 375);
    c_.Text2 = edit(QStringLiteral("Text2"));
    place(c_.Text2, 7800, 1320, 1812, 375);
    c_.Text1 = edit(QStringLiteral("Text1"));
    place(c_.Text1, 7800, 1680, 1812, 375);
    c_.Text10 = edit(QStringLiteral("Text10"));
    place(c_.Text10, 5760, 960, 2052, 375);
    c_.Text3 = edit(QStringLiteral("Text3"));
    place(c_.Text3, 5760, 1320, 2052, 375);
    c_.Text4 = edit(QStringLiteral("Text4"));
    place(c_.Text4, 5760, 1680, 2052, 375);
    c_.Combo1 = comboBox(body, QStringLiteral("Combo1"));
    place(c_.Combo1, 3840, 1320, 1935, 315);
    c_.Text7 = edit(QStringLiteral("Text7"));
    c_.Text7->setReadOnly(true);
    place(c_.Text7, 2400, 1320, 1455, 300);
    c_.Text6 = edit(QStringLiteral("Text6"));
    place(c_.Text6, 240, 1320, 2175, 300);

    label(body, QStringLiteral("Label9"), texts::kMakeDate, 13635, 270, 1035, 315);
    label(body, QStringLiteral("Label11"), texts::kModel, 11595, 270, 495, 315);
    label(body, QStringLiteral("Label8"), texts::kSystem, 11160, 1020, 3255, 285);
    label(body, QStringLiteral("Label5"), texts::kDesign, 9600, 1020, 1575, 285);
    label(body, QStringLiteral("Label2"), texts::kEngineNo, 7800, 660, 1815, 285);
    label(body, QStringLiteral("Label3"), texts::kFrameNo, 5760, 660, 2052, 285);
    label(body, QStringLiteral("Label4"), texts::kColour, 3840, 1020, 1935, 285);
    label(body, QStringLiteral("Label7"), texts::kDocNo, 2400, 1020, 1455, 285);
    label(body, QStringLiteral("Label6"), texts::kNotes, 240, 1020, 2175, 285);

    c_.DataGrid2 = control<QTableView>(body, QStringLiteral("DataGrid2"));
    c_.DataGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c_.DataGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    c_.DataGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    c_.DataGrid2->verticalHeader()->setDefaultSectionSize(20);
    // Qt's least column width is the font's widest glyph, which in an Arabic font is wider
    // than most of the grid's columns: it would override the widths caption1 gives.
    c_.DataGrid2->horizontalHeader()->setMinimumSectionSize(twips(150));
    c_.DataGrid2->setItemDelegate(new FittingDelegate(c_.DataGrid2));
    model_ = new platform::data::RecordsetModel(Rs2, c_.DataGrid2);
    c_.DataGrid2->setModel(model_);
    place(c_.DataGrid2, 120, 2160, 14535, 6375);

    auto button = [&](const QString& name, const QString& text, int left) {
        auto* b = control<QPushButton>(body, name);
        b->setText(text);
        b->setStyleSheet(kButtonStyle);
        place(b, left, 8760, 1095, 375);
        return b;
    };
    c_.Command1 = button(QStringLiteral("Command1"), texts::kSave, 9480);
    c_.Command2 = button(QStringLiteral("Command2"), texts::kDelete, 8040);
    c_.Command3 = button(QStringLiteral("Command3"), texts::kExit, 6480);

    const QList<QWidget*> tabOrder = {c_.Combo1, c_.Text10, c_.Text4, c_.Text1, c_.DataGrid2, c_.Combo2,
                                      c_.Text8, c_.Text3, c_.Text6, c_.Text7, c_.Command1, c_.Command2,
                                      c_.Command3, c_.Text9, c_.Text11, c_.Text2, c_.Text5};
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    onKeyPress(c_.Text9, [this](int& k) { Text9_KeyPress(k); });
    onKeyPress(c_.Text11, [this](int& k) { shell::Enter_Next(k, c_.Text8, c_.Text11); });
    onKeyPress(c_.Text8, [this](int& k) { Text8_KeyPress(k); });
    onKeyPress(c_.Combo2, [this](int& k) { shell::Enter_Next(k, c_.Text2, c_.Combo2); });
    onKeyPress(c_.Text2, [this](int& k) { Text2_KeyPress(k); });
    onKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    onKeyPress(c_.Combo1, [this](int& k) { shell::Enter_Next(k, c_.Text7, c_.Combo1); });
    onKeyPress(c_.Text7, [this](int& k) { Text7_KeyPress(k); });
    onKeyPress(c_.Text6, [this](int& k) { shell::Enter_Next(k, c_.Command1, c_.Text6); });
    onKeyPress(c_.Text1, [this](int& k) {
        if (k == vbKeyReturn)
            Srch(QStringLiteral("motor_no"), c_.Text1->text());
    });
    onKeyPress(c_.Text4, [this](int& k) {
        if (k == vbKeyReturn)
            Srch(QStringLiteral("cover_no"), c_.Text4->text());
    });
    onGotFocus(c_.Combo1, [this] { silent({[this] { dropDownNext(c_.Combo1); }}); });
    onGotFocus(c_.Combo2, [this] { silent({[this] { dropDownNext(c_.Combo2); }}); });
    onGotFocus(c_.Text8, [this] { Text8_GotFocus(); });
    onGotFocus(c_.Text7, [this] { Text7_GotFocus(); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClick(c_.Command3, [this] { Command3_Click(); });

    // A row the user moves to or clicks is copied into the boxes; rows the window makes current
    // itself (loading the grid) are not.
    connect(c_.DataGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dispatch([this] { DataGrid2_RowColChange(); }, "DataGrid2_RowColChange"); });
    connect(c_.DataGrid2, &QTableView::clicked, this,
            [this] { dispatch([this] { DataGrid2_RowColChange(); }, "DataGrid2_RowColChange"); });
}

void Form3::Form_Load()
{
    silent({[this] { prepare(Rs2); }, [this] { prepare(Rs1); }});
    fillList(c_.Text8, Rs1, QStringLiteral("SELECT * FROM Produce ORDER BY Pro_name"), QStringLiteral("pro_code"),
             QStringLiteral("Pro_Name"), 6);
    fillList(c_.Combo1, Rs1, QStringLiteral("SELECT * FROM color ORDER BY color_Name"), QStringLiteral("color_code"),
             QStringLiteral("color_name"), 4);
    fillList(c_.Combo2, Rs1, QStringLiteral("SELECT * FROM design ORDER BY design_Name"), QStringLiteral("design_code"),
             QStringLiteral("Design_Name"), 5);
    setKeyPreview(true);
}

void Form3::Form_Activate()
{
    setFocusTo(c_.Text9);
    caption1();
}

void Form3::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vbKeyEscape)
        Unload();
}

void Form3::Command3_Click()
{
    Unload();
}

// ---- the Enter road ---------------------------------------------------------------------

void Form3::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    Grid_Init();
    shell::Enter_Next(KeyAscii, c_.Text11, c_.Text9);
}

// The product list wants a production date first; a date typed in part will do.
void Form3::Text8_GotFocus()
{
    if (c_.Text9->Text() == kEmptyDate) {
        msgBox(texts::kEnterMakeDate);
        setFocusTo(c_.Text9);
        return;
    }
    silent({[this] { dropDownNext(c_.Text8); }});
}

void Form3::Text8_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    silent({[this] { c_.Text5->clear(); }, [this] { c_.Text10->clear(); }});
    bool hit = true; // a look-up that cannot run goes on as if found, as the window always did
    attempt([&] {
        hit = found(Rs1, QStringLiteral("SELECT * FROM produce WHERE pro_code=")
                             + sqlText(itemCode(c_.Text8->currentText(), 5)));
    });
    if (hit) {
        silent({[this] { setFocusTo(c_.Combo2); },
                [this] { c_.Text5->setText(textOf(Rs1, QStringLiteral("F_motor"))); },
                [this] { c_.Text10->setText(textOf(Rs1, QStringLiteral("F_shasi"))); }});
        return;
    }
    silent({[this] { c_.Text2->clear(); }, [this] { c_.Text3->clear(); }, [this] { c_.Text4->clear(); },
            [this] { c_.Text5->clear(); }, [this] { c_.Text6->clear(); }, [this] { c_.Text7->clear(); },
            [this] { c_.Text8->setEditText({}); }, [this] { setFocusTo(c_.Text8); },
            [] { msgBox(texts::kNoSuchProduct); }});
}

// The engine number is looked up exactly as the save will store it.
void Form3::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString number = engineNumber(c_.Text5->text(), c_.Text2->text());
    bool hit = true;
    attempt([&] { hit = found(Rs1, QStringLiteral("SELECT * FROM Daily_Make WHERE Motor_No=") + sqlText(number)); });
    if (hit) {
        msgBox(texts::kEngineTaken);
        attempt([this] { setFocusTo(c_.Text2); });
        return;
    }
    hit = true;
    attempt([&] {
        hit = found(Rs1, QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE Motor_No") + likeContaining(number));
    });
    if (hit) {
        msgBox(texts::kEngineRepeated);
        attempt([this] { setFocusTo(c_.Text2); });
        return;
    }
    attempt([this] { setFocusTo(c_.Text3); });
}

// The frame number is looked up exactly as the save will store it: prefix, blank, number.
void Form3::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString number = frameNumber(c_.Text10->text(), c_.Text3->text());
    bool hit = true;
    attempt([&] { hit = found(Rs1, QStringLiteral("SELECT * FROM Daily_Make WHERE Cover_No=") + sqlText(number)); });
    if (!hit) {
        hit = true;
        attempt([&] {
            hit = found(Rs1, QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE Cover_No") + likeContaining(number));
        });
    }
    if (hit) {
        msgBox(texts::kFrameTaken);
        attempt([this] { setFocusTo(c_.Text3); });
        return;
    }
    attempt([this] { setFocusTo(c_.Combo1); });
}

// ---- document numbering -----------------------------------------------------------------

qint64 Form3::nextDocument()
{
    // Only whole numbers count: a document number that is not one never blocks the numbering.
    Rs1.Close();
    Rs1.Open(QStringLiteral("SELECT MAX(DocInt) AS doc_no FROM dbo.daily_make WHERE (LEFT(make_date, 4) > '1387')"
                            " AND typeof(DocInt) = 'integer'"));
    Rs1.MoveFirst();
    Rs1.MoveLast();
    Rs1.MoveFirst();
    const QVariant max = Rs1.Fields(QStringLiteral("doc_no")).Value();
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

void Form3::Text7_GotFocus()
{
    bool hit = true;
    attempt([&] {
        hit = found(Rs1, QStringLiteral("SELECT * FROM Design WHERE Design_Code=")
                             + sqlText(itemCode(c_.Combo2->currentText(), 2)));
    });
    if (!hit) {
        msgBox(texts::kBadDesign);
        attempt([this] { setFocusTo(c_.Text5); });
        return;
    }
    attempt([this] {
        const qint64 next = nextDocument();
        c_.Text7->setText(QString::number(next));
        proposed_ = next;
    });
}

void Form3::Text7_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    bool hit = true;
    attempt([&] {
        hit = found(Rs1, QStringLiteral("SELECT * FROM Daily_Make WHERE Doc_No=") + sqlText(c_.Text7->text()));
    });
    if (hit) {
        msgBox(texts::kDocTaken);
        return;
    }
    attempt([this] { setFocusTo(c_.Text6); });
}

// ---- save and delete --------------------------------------------------------------------

bool Form3::firstProduct(const QString& sql, QString& productCode)
{
    if (!found(Rs1, sql))
        return false;
    productCode = Rs1.Fields(QStringLiteral("pro_code")).Value().toString();
    return true;
}

void Form3::Command1_Click()
{
    const QString typedEngine = c_.Text2->text();
    const QString typedFrame = c_.Text3->text();
    const QString doc = c_.Text7->text();
    // A motorcycle without its engine, frame or document number would be a row nothing finds.
    if (vb::Trim(typedEngine).isEmpty() || vb::Trim(typedFrame).isEmpty() || vb::Trim(doc).isEmpty()) {
        msgBox(texts::kIncomplete);
        return;
    }
    const QString product = itemCode(c_.Text8->currentText(), 7);
    const QString engine = engineNumber(c_.Text5->text(), typedEngine);
    const QString frame = frameNumber(c_.Text10->text(), typedFrame);
    const QString colour = itemCode(c_.Combo1->currentText(), 3);
    const QString design = itemCode(c_.Combo2->currentText(), 3);
    // The window's own proposal names a new row: the number is taken again when the row is
    // written, so a row someone else saved under it meanwhile is no row of this save.
    const bool proposal = proposed_ > 0 && doc == QString::number(proposed_);
    // The row this save overwrites is no duplicate of itself.
    const QString others = proposal ? QString() : otherThanDocument(doc);
    const QString& title = texts::kInputCheck;

    QString written = doc;
    try {
        QString code;
        const QString byEngine = QStringLiteral("SELECT * FROM Daily_Make WHERE Motor_No=");
        if (firstProduct(byEngine + sqlText(typedEngine) + others, code) && !ask(texts::kAskEngine + code, title))
            return;
        if (firstProduct(byEngine + sqlText(engine) + others, code) && !ask(texts::kAskEngine + code, title))
            return;
        if (firstProduct(QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE Motor_No") + likeContaining(typedEngine) + others,
                         code)
            && !ask(texts::kAskSimilarEngine + code, title))
            return;
        const QString byFrame = QStringLiteral("SELECT * FROM Daily_Make WHERE cover_No=");
        if (firstProduct(byFrame + sqlText(frame) + others, code)) {
            msgBox(texts::kFrameRefused, vbOKOnly, title);
            return;
        }
        if (firstProduct(QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE cover_No") + likeContaining(typedFrame) + others,
                         code)
            && !ask(texts::kAskSimilarFrame + code, title))
            return;
        // Prefix, blank and number even without a prefix: finds an older row stored with a
        // leading blank. Yes goes on with the save.
        const QString blanked = vb::Trim(c_.Text10->text()) + QLatin1Char(' ') + vb::Trim(typedFrame);
        if (firstProduct(byFrame + sqlText(blanked) + others, code) && !ask(texts::kAskFrame + code, title))
            return;

        if (proposal)
            written = QString::number(nextDocument());
        if (found(Rs1, QStringLiteral("SELECT * FROM Daily_Make WHERE Doc_No=") + sqlText(written)))
            msgBox(texts::kDocOverwritten);
        if (!found(Rs1, QStringLiteral("SELECT * FROM Produce WHERE Pro_Code=") + sqlText(product))) {
            msgBox(texts::kBadProduct);
            return;
        }

        // The number is taken again under the write lock: a proposal another office used
        // meanwhile gives way to the next free one instead of overwriting that office's
        // motorcycle. No box is shown while the lock is held.
        platform::data::Transaction tx(shell::Sql_Conn());
        if (proposal)
            written = QString::number(nextDocument());
        Rs1.Close();
        Rs1.Open(QStringLiteral("SELECT * FROM Daily_Make where doc_no=") + sqlText(written));
        if (Rs1.RecordCount() == 0)
            Rs1.AddNew();
        else
            Rs1.MoveFirst();
        Rs1.Fields(QStringLiteral("pro_code")) = product;
        Rs1.Fields(QStringLiteral("motor_No")) = engine;
        Rs1.Fields(QStringLiteral("Cover_No")) = frame;
        Rs1.Fields(QStringLiteral("Color")) = colour;
        Rs1.Fields(QStringLiteral("design")) = design;
        Rs1.Fields(QStringLiteral("note")) = c_.Text6->text();
        Rs1.Fields(QStringLiteral("doc_no")) = written;
        bool whole = false;
        const qlonglong number = written.toLongLong(&whole);
        Rs1.Fields(QStringLiteral("docint")) = allDigits(written) && whole ? QVariant(number) : QVariant();
        Rs1.Fields(QStringLiteral("make_date")) = c_.Text9->Text();
        Rs1.Fields(QStringLiteral("Model")) = c_.Text11->Text();
        Rs1.Update();
        tx.commit();
    } catch (const platform::Failure& f) {
        attempt([this] { Rs1.Close(); });
        msgBox(f.message());
        return;
    }
    proposed_ = 0;
    silent({[&] { c_.Text7->setText(written); },
            [this] { Grid_Init(); },
            [this] { c_.Text6->clear(); },
            [this] { setFocusTo(c_.Text2); }});
}

void Form3::Command2_Click()
{
    if (msgBox(texts::kAskDelete, vbYesNo + vbDefaultButton2, texts::kDeleteRecord) != vbYes)
        return;
    const QString doc = c_.Text7->text();
    try {
        Rs1.Close();
        Rs1.Open(QStringLiteral("select count(doc_No) CountDoc from daily_make where doc_no=") + sqlText(doc));
        const QString count = Rs1.Fields(QStringLiteral("CountDoc")).Value().toString();
        if (msgBox(texts::kCountHead + count + texts::kCountTail, vbYesNo + vbDefaultButton2, texts::kDeleteRecord) != vbYes)
            return;
        // All rows of the number go, or none does.
        platform::data::Transaction tx(shell::Sql_Conn());
        Rs1.Close();
        Rs1.Open(QStringLiteral("select * from daily_make where doc_no=") + sqlText(doc));
        while (!Rs1.Eof()) {
            Rs1.Delete();
            Rs1.MoveNext();
        }
        tx.commit();
    } catch (const platform::Failure& f) {
        attempt([this] { Rs1.Close(); });
        msgBox(f.message());
        return;
    }
    silent({[this] { Grid_Init(); },
            [this] { caption1(); },
            [this] { setFocusTo(c_.Text2); },
            [this] { c_.Text5->clear(); },
            [this] { c_.Text10->clear(); }});
}

// ---- the grid ---------------------------------------------------------------------------

void Form3::showGrid()
{
    if (!c_.DataGrid2 || !model_)
        throw platform::Failure(QStringLiteral("the grid is not loaded"));
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    fillingGrid_ = true;
    const QModelIndex last = model_->index(rows - 1, 0);
    c_.DataGrid2->setCurrentIndex(last);
    c_.DataGrid2->scrollTo(last);
    fillingGrid_ = false;
}

void Form3::Grid_Init()
{
    silent({[this] { Rs2.Close(); },
            [this] { Rs2.Open(QStringLiteral("Sp_Daily_Make @Date=") + sqlText(c_.Text9->Text())); },
            [this] { Rs2.MoveLast(); },
            [this] { showGrid(); },
            [this] { caption1(); }});
}

void Form3::Srch(const QString& column, const QString& typed)
{
    // The search boxes keep % and _ as wildcards: they are for finding, not for checking.
    silent({[this] { Rs2.Close(); },
            [&] {
                Rs2.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_V WHERE %1 like ").arg(column)
                         + sqlText(QLatin1Char('%') + typed + QLatin1Char('%')));
            },
            [this] { Rs2.MoveLast(); },
            [this] { showGrid(); },
            [this] { caption1(); }});
}

void Form3::caption1()
{
    if (!c_.DataGrid2 || !model_)
        return;
    QTableView* grid = c_.DataGrid2;
    platform::data::RecordsetModel* model = model_;
    auto column = [&](int position) {
        if (position >= model->columnCount())
            throw platform::Failure(QStringLiteral("the grid has no column %1").arg(position));
        return position;
    };
    const QList<std::pair<int, QString>> captions = {
        {0, texts::kMakeDate},   {1, texts::kSystemCode}, {2, texts::kSystemName}, {3, texts::kEngineNo},
        {4, texts::kFrameNo},    {5, texts::kColourCode}, {7, texts::kColour},     {8, texts::kSystemCode},
        {9, texts::kSystem},     {10, texts::kModel},     {11, texts::kOfficeCode}, {13, texts::kOfficeName},
        {14, texts::kNotes}};
    for (const auto& [position, caption] : captions)
        attempt([&] { model->setCaption(column(position), caption); });
    QList<int> hidden = {6, 12, 11, 13};
    for (int position = 15; position <= 26; ++position)
        hidden << position;
    for (int position : hidden)
        attempt([&] { grid->setColumnHidden(column(position), true); });
    const QList<std::pair<int, int>> widths = {{0, 1000}, {1, 650}, {2, 1900}, {3, 1150}, {4, 1800}, {5, 550}, {6, 800},
                                               {7, 650},  {8, 800}, {11, 850}, {12, 850}, {13, 1100}, {14, 800}};
    for (const auto& [position, width] : widths)
        attempt([&] { grid->horizontalHeader()->resizeSection(column(position), twips(width)); });
    for (int position : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13})
        attempt([&] { grid->horizontalHeader()->setSectionResizeMode(column(position), QHeaderView::Fixed); });
}

// The chosen motorcycle back into the boxes. Its stored numbers carry their prefixes, so the
// prefix boxes are emptied: saving the row again stores its numbers unchanged.
void Form3::DataGrid2_RowColChange()
{
    if (fillingGrid_ || !c_.DataGrid2)
        return;
    const QModelIndex current = c_.DataGrid2->currentIndex();
    if (!current.isValid())
        return;
    if (!attempt([&] { Rs2.setAbsolutePosition(current.row() + 1); }))
        return;
    auto coded = [this](const QString& code, const QString& name) {
        return codedItem(textOf(Rs2, code), textOf(Rs2, name), 4);
    };
    silent({[&] { c_.Text8->setEditText(coded(QStringLiteral("pro_code"), QStringLiteral("Pro_Name"))); },
            [&] { c_.Text2->setText(textOf(Rs2, QStringLiteral("motor_No"))); },
            [&] { c_.Text3->setText(textOf(Rs2, QStringLiteral("Cover_No"))); },
            [&] { c_.Combo1->setEditText(coded(QStringLiteral("Color"), QStringLiteral("color_name"))); },
            [&] { c_.Combo2->setEditText(coded(QStringLiteral("design"), QStringLiteral("Design_Name"))); },
            [&] { c_.Text6->setText(textOf(Rs2, QStringLiteral("note"))); },
            [&] { c_.Text7->setText(textOf(Rs2, QStringLiteral("doc_no"))); },
            [&] { c_.Text9->setText(textOf(Rs2, QStringLiteral("make_date"))); },
            [&] { c_.Text11->setText(textOf(Rs2, QStringLiteral("Model"))); },
            [this] { c_.Text5->clear(); },
            [this] { c_.Text10->clear(); }});
    proposed_ = 0;
}

VELMAR_FORM(Form3);

} // namespace production
