/*
 * Classifies typed dates, works out an invoice's tax and levy, and carries the look-up and save
 * steps of a window that handles one motorcycle at a time. A derived window lays out the
 * motorcycle area first, since that fills numbers_, whose first field must be the plate because
 * focus, look-up and save pick it by position. The derived lookUp and cmdOK_Click decide when
 * showRow and saveRow run. Rs2 holds the motorcycle found, while Rs1 serves the window's own row
 * in both steps and is closed before each new query.
 */
#include "aftersale/aftersale_kit.h"
#include "platform/toolkit/house.h"
#include "production/daily_make.h"

#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QFrame>
#include <algorithm>

namespace aftersale {

using platform::data::sqlText;

// A text of nothing but blanks, underscores and slashes, the zero-length text included, is Empty
// before its length is looked at. Other text must be ten characters long and match the shape place
// by place, so 1402/1_/05 is Invalid at the underscore. Any four digits pass as the year.
DateState dateState(const QString& maskText)
{
    if (std::all_of(maskText.begin(), maskText.end(), [](QChar c) { return c == u' ' || c == u'_' || c == u'/'; }))
        return DateState::Empty;
    static const QString shape = QStringLiteral("9999/99/99");
    if (maskText.size() != shape.size())
        return DateState::Invalid;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const QChar c = maskText[i];
        // Just 0 to 9 count as digits; QChar::isDigit would also let Persian digits through.
        if (shape[i] == u'9' ? !(c >= u'0' && c <= u'9') : c != u'/')
            return DateState::Invalid;
    }
    const int month = maskText.mid(5, 2).toInt(), day = maskText.mid(8, 2).toInt();
    // In the Persian calendar the first six months have 31 days, so 1402/06/31 is Complete and
    // 1402/07/31 Invalid.
    const int longest = month <= 6 ? 31 : 30;
    if (month < 1 || month > 12 || day < 1 || day > longest)
        return DateState::Invalid;
    return DateState::Complete;
}

namespace {

// n / d rounded to the nearest whole number, exact halves to the even one (n, d > 0).
qint64 halfEven(qint64 n, qint64 d)
{
    const qint64 q = n / d, r = n % d;
    // Doubling the remainder compares it with half of d without fractions: 250 / 100 leaves q 2
    // and r 50, an exact half, and stays 2, while 350 / 100 leaves the odd 3 and goes up to 4.
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        return q + 1;
    return q;
}

} // namespace

InvoiceSums invoiceSums(qint64 net)
{
    InvoiceSums s;
    const bool negative = net < 0;
    // halfEven needs a non-negative n, because C++ division gives a negative remainder for a
    // negative net and the rounding test would miss it. The sign is put back below, so a negative
    // net mirrors the positive one.
    const qint64 n = negative ? -net : net;
    s.tax = halfEven(n * 2, 100);
    s.levy = halfEven(n, 100);
    if (negative) {
        s.tax = -s.tax;
        s.levy = -s.levy;
    }
    // Summed from the rounded parts, so the amounts add up exactly: a net of 1250 gives tax 25,
    // levy 12 (12.5 goes to the even 12) and total 1287.
    s.total = net + s.tax + s.levy;
    return s;
}

platform::toolkit::RecordField box(int number, const QString& name, const QString& caption, int left, int top,
                                   int width, platform::toolkit::RecordField::Kind kind, int labelWidth, int height)
{
    platform::toolkit::RecordField f =
        platform::toolkit::placedBox(name, kind, QRect(left, top, width, height), {}, caption, {labelWidth, 60, 45, 255});
    f.number = number;
    return f;
}

platform::toolkit::RecordField choice(const QString& name, const QString& text, int top,
                                      platform::toolkit::RecordField::Kind kind, const char* column, int value)
{
    platform::toolkit::RecordField f =
        platform::toolkit::placedBox(name, kind, QRect(5160, top, 2160, 315)).on(column);
    f.caption = text;
    f.value = value;
    return f;
}

namespace {

// The window is this wide (twips), for its numbers.
constexpr int kWindowWidth = 7560;

// A framed area behind the controls made after it.
void area(QWidget* body, const QString& name, int left, int top, int width, int height)
{
    auto* f = platform::toolkit::control<QFrame>(body, name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    platform::toolkit::place(f, left, top, width, height);
    // Stacks the frame under its sibling widgets, so that it does not cover the boxes standing
    // inside it.
    f->lower();
}

} // namespace

void MotorcycleForm::layMotorcycleArea(QWidget* body, const QString& caption, const QString& plateBox,
                                       platform::toolkit::RecordField::Kind plateKind, MotorcycleBoxes& boxes)
{
    setCaption(caption);
    setClientTwips(kWindowWidth, 5040);
    platform::toolkit::house::paintBody(body);
    area(body, QStringLiteral("Frame1"), 90, 120, kWindowWidth - 180, 2220);
    area(body, QStringLiteral("Frame2"), 90, 2460, kWindowWidth - 180, 1560);
    // Two columns of boxes with their labels at their right; "NVB200 1402024001" needs some
    // 1750 twips in the window's font.
    constexpr int width = 2040, right = 4020, left = 180;
    // The plate must stay first: Form_Activate and showRow take the front box as the plate, and
    // saveRow keeps the first field's box filled. The column given to on() is also the one a
    // look-up from that box searches. The dealer's box spans both columns, 4020 + 2040 - 180 =
    // 5880 twips.
    numbers_ = platform::toolkit::RecordFields({
        box(1, plateBox, QStringLiteral("شماره پلاك"), right, 300, width, plateKind).on("Pelak"),
        box(2, QStringLiteral("txtPelak_Serial"), QStringLiteral("شماره سريال پلاك"), left, 300, width).on("Pelak_Serial"),
        box(3, QStringLiteral("txtMotor_No"), QStringLiteral("شماره موتور"), right, 720, width).on("motor_No"),
        box(4, QStringLiteral("txtCover_NO"), QStringLiteral("شماره بدنه"), left, 720, width).on("Cover_No"),
        box(5, QStringLiteral("Text1"), QStringLiteral("شماره سند"), right, 1140, width).on("doc_No"),
        box(6, QStringLiteral("txtKandid_Name"), QStringLiteral("نمايندگي"), left, 1560, right + width - left).on("Kandid_Name"),
    });
    numbers_.build(body, Qt::white);
    // Bound after build, which makes the widgets. The plate box is not handed out here, as its
    // kind differs by window.
    numbers_.bind({{"txtPelak_Serial", boxes.txtPelak_Serial}, {"txtMotor_No", boxes.txtMotor_No},
                   {"txtCover_NO", boxes.txtCover_NO}, {"Text1", boxes.Text1},
                   {"txtKandid_Name", boxes.txtKandid_Name}});
}

void MotorcycleForm::layButtons(QWidget* body, MotorcycleBoxes& boxes, int okLeft, int exitLeft)
{
    namespace kit = platform::toolkit::house;
    boxes.cmdOK = kit::button(body, QStringLiteral("cmdOK"), QStringLiteral("ثبت"), okLeft, 4260, 1260, 435);
    boxes.cmdExit = kit::button(body, QStringLiteral("cmdExit"), QStringLiteral("خروج"), exitLeft, 4260, 1260, 435);
    platform::toolkit::onClick(boxes.cmdOK, [this] { cmdOK_Click(); });
    platform::toolkit::onClose(boxes.cmdExit, this);
}

void MotorcycleForm::Form_Load()
{
    platform::toolkit::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    platform::toolkit::prepareSkippingFailures(Rs2, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
}

void MotorcycleForm::Form_Activate()
{
    platform::toolkit::attempt([this] { platform::toolkit::setFocusTo(numbers_.boxes().front()); });
}

// Each handler copies its key pointer, because the list does not outlive this call. The first of
// the keys is passed along with every box, so the order of the list matters.
void MotorcycleForm::lookUpOnEnter(std::initializer_list<QWidget*> keys)
{
    // Each key finds the same motorcycle.
    for (QWidget* key : keys)
        platform::toolkit::onLookUpKeyPress(
            key,
            [this, key](int& k) {
                if (k == platform::toolkit::vbKeyReturn)
                    lookUp(key);
            },
            *keys.begin());
}

MotorcycleForm::Found MotorcycleForm::showRow(QWidget* key, const std::function<QString()>& rowSql)
{
    // Emptied before anything can fail, so that no early return leaves a former motorcycle's row
    // beside the newly typed key.
    own_.clear();
    const QString name = key->objectName();
    const QStringList others = numbers_.names({name});
    numbers_.clear(others);
    // The key box's own field names the column: Enter in txtMotor_No searches motor_No. The typed
    // text enters the query through sqlText alone.
    QString column;
    for (const platform::toolkit::RecordField& f : numbers_.fields())
        if (f.boxName() == name)
            column = f.column;
    const QString typed = platform::toolkit::boxValue(key).toString();
    platform::toolkit::house::cancelAndClose(Rs2);
    int count = 0;
    if (!shell::readOrTell([&] {
            Rs2.Open(QStringLiteral("SELECT * FROM Kandid_Q WHERE %1=").arg(column) + sqlText(typed));
            count = Rs2.RecordCount();
        }))
        return Found::Nothing;
    if (count == 0) {
        platform::toolkit::msgBox(kNoSuchPlate);
        return Found::Nothing;
    }
    // The plate alone may name several motorcycles.
    if (count > 1 && key == numbers_.boxes().front()) {
        platform::toolkit::msgBox(kSeveralPlates);
        return Found::Nothing;
    }
    // For a key other than the plate several rows may match; the first is the one shown.
    Rs2.MoveFirst();
    numbers_.show(Rs2, others);
    platform::toolkit::house::cancelAndClose(Rs1);
    bool hit = false;
    // A row that could not be read is not shown as none, nor is its motorcycle left to be saved
    // over it.
    if (!shell::readOrTell([&] {
            // rowSql is called only now, with the motorcycle already in the boxes, so that it can
            // build its query from them.
            Rs1.Open(rowSql());
            hit = Rs1.RecordCount() >= 1;
        })) {
        numbers_.clear(others);
        return Found::Nothing;
    }
    if (!hit)
        return Found::Motorcycle;
    own_.show(Rs1);
    return Found::Row;
}

bool MotorcycleForm::saveRow(const QString& rowSql, const std::function<void()>& fill)
{
    auto typed = [this](const char* box) { return platform::toolkit::boxValue(numbers_.widget(QLatin1String(box))).toString(); };
    if (!shell::writeOrTell(
            shell::Sql_Conn(),
            [&] {
                platform::toolkit::house::cancelAndClose(Rs1);
                Rs1.Open(production::daily_make::byNumbers(typed("Text1"), typed("txtMotor_No"), typed("txtCover_NO")));
                // Thrown rather than returned, since a plain return would look like a finished
                // write and lead on to emptying the boxes.
                if (Rs1.RecordCount() == 0)
                    throw platform::Failure(kUnknownMotorcycle);
                platform::toolkit::house::cancelAndClose(Rs1);
                Rs1.Open(rowSql);
                platform::toolkit::firstOrNew(Rs1);
                own_.write(Rs1);
                // Runs between own_.write and Update, so its values go into the same row and win
                // where both set a column.
                fill();
                Rs1.Update();
            },
            [this] { platform::toolkit::house::cancelAndClose(Rs1); }))
        return false;
    own_.clear();
    numbers_.clear(numbers_.names({numbers_.fields().front().boxName()}));
    return true;
}

} // namespace aftersale
