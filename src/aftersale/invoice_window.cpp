#include "aftersale/invoice_window.h"
#include "platform/core/typed_number.h"
#include "aftersale/aftersale_kit.h"
#include "aftersale/aftersale_reports.h"
#include "platform/toolkit/house.h"
#include "production/daily_make.h"

#include "platform/data/sql_text.h"
#include "platform/data/recordset_model.h"
#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "shell/save_checks.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <tuple>

namespace aftersale {

namespace tk = platform::toolkit;
namespace kit = platform::toolkit::house;
namespace reports = platform::report::reports;
using platform::data::sqlText;

VELMAR_FORM(Form29);

namespace {

const QString kBadInvoiceNumber = QStringLiteral("شماره فاکتور بايد عدد باشد");
const QString kNumberTaken = QStringLiteral("اين شماره فاکتور قبلا به موتور ديگري داده شده است");
const QString kAlreadyInvoiced = QStringLiteral("فاکتور اين موتور در اين فاصله صادر شده است");
const QString kBadPrice = QStringLiteral("مبلغ ثبتي اين موتور ثبت نشده يا عدد نيست");

// The grids' first four columns; the fifth (doc_no) and the upper grid's sixth are hidden.
struct GridColumn {
    QString caption;
    int width;
};
const QList<GridColumn> kGridColumns = {
    {QStringLiteral("نام خريدار"), 2400},
    {QStringLiteral("شماره موتور"), 1100},
    {QStringLiteral("چاپ نشده"), 800},
    {QStringLiteral("فاکتور"), 900},
};

QString listSql(const QString& order, int printed, bool withDate)
{
    return QStringLiteral("select buy_name,motor_no,print,factor_no,doc_no%1 from buy_order_Q where order_no=")
               .arg(withDate ? QStringLiteral(",factor_date") : QString())
           + sqlText(order) + QStringLiteral(" and print= %1 order by motor_no").arg(printed);
}

QTableView* grid(QWidget* body, const QString& name, int left, int top, int width, int height)
{
    auto* g = tk::control<QTableView>(body, name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setMinimumSectionSize(tk::twips(300));
    // Engine numbers stay whole in their narrow column.
    g->setItemDelegate(new tk::FittingDelegate(g));
    tk::place(g, left, top, width, height);
    return g;
}

} // namespace

Form29::~Form29()
{
    delete upModel_;
    delete downModel_;
}

QString Form29::invoiceDate() const
{
    // Every blank of the masked text is an untyped place, shown with this box's prompt.
    return QString(c_.Mask1->Text()).replace(u' ', u'_');
}

void Form29::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("چاپ فاكتور"));
    setClientTwips(5955, 9120);
    kit::paintBody(body);
    using F = tk::RecordField;
    tk::RecordFields boxes({
        box(1, QStringLiteral("Text1"), QStringLiteral(":شماره مجوز"), 3240, 0, 1215, F::Text, 1380, 375),
        box(2, QStringLiteral("Mask1"), QStringLiteral(":تاريخ"), 720, 0, 1335, F::Date, 1080, 375),
        box(3, QStringLiteral("Text2"), QStringLiteral(":تعداد موتور"), 3240, 360, 1215, F::Locked, 1380, 375),
        box(4, QStringLiteral("Text3"), QStringLiteral(":تعداد خريدار"), 720, 360, 1335, F::Locked, 1080, 375),
        box(5, QStringLiteral("Text4"), QStringLiteral(":شماره فاکتور"), 3240, 720, 1215, F::Text, 1380, 375),
    });
    boxes.build(body, kit::boxBack);
    boxes.bind({{"Text1", c_.Text1}, {"Mask1", c_.Mask1}, {"Text2", c_.Text2}, {"Text3", c_.Text3},
                {"Text4", c_.Text4}});

    c_.DbGrid1 = grid(body, QStringLiteral("DbGrid1"), 120, 1080, 5745, 4935);
    c_.DBGrid2 = grid(body, QStringLiteral("DBGrid2"), 120, 6000, 5745, 3135);
    for (auto [rs, g, model] :
         {std::tuple{&RsUp, c_.DbGrid1, &upModel_}, std::tuple{&RsDown, c_.DBGrid2, &downModel_}}) {
        auto* m = new platform::data::RecordsetModel(*rs, g);
        for (int i = 0; i < kGridColumns.size(); ++i)
            m->setCaption(i, kGridColumns[i].caption);
        *model = m;
        g->setModel(m);
    }

    kit::tabOrder({c_.Text1, c_.Mask1, c_.DbGrid1, c_.DBGrid2, c_.Text2, c_.Text3, c_.Text4});
    tk::onLookUpKeyPress(c_.Text1, [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(c_.Mask1, [this](int& k) { Mask1_KeyPress(k); });
}

void Form29::Form_Load()
{
    for (auto* rs : {&Rs, &RsUp, &RsDown})
        tk::prepareSkippingFailures(*rs, shell::Mdb_Conn());
    // The upper grid's row is marked in place: its columns written to the motorcycle's row.
    RsUp.setWriteTarget(QStringLiteral("daily_make"), {QStringLiteral("doc_no"), QStringLiteral("motor_no")});
    // The window sees F9 and F10 before the grid does.
    setKeyPreview(true);
}

void Form29::Form_Activate()
{
    proposeNumber();
}

void Form29::Form_KeyDown(int& KeyCode, int)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == c_.DbGrid1 || c_.DbGrid1->isAncestorOf(focus)))
        DbGrid1_KeyDown(KeyCode);
}

// The largest whole invoice number given so far, plus one ("9" is not above "10").
qint64 Form29::nextNumber()
{
    kit::cancelAndClose(Rs);
    return production::daily_make::nextInvoice(Rs);
}

void Form29::proposeNumber()
{
    // A number that could not be proposed is told, and proposed at the clerk's next action unless
    // a number was typed meanwhile.
    // The last proposal is no number to offer again (F9 gave it); one typed over it stays.
    if (proposed_ > 0 && c_.Text4->text() == QString::number(proposed_))
        c_.Text4->clear();
    proposed_ = 0;
    tk::proposeOrTell(c_.Text4, [this] {
        proposed_ = nextNumber();
        return QString::number(proposed_);
    });
}

void Form29::caption1()
{
    for (QTableView* g : {c_.DbGrid1, c_.DBGrid2}) {
        const int columns = g->model()->columnCount();
        for (int i = 0; i < kGridColumns.size() && i < columns; ++i)
            g->setColumnWidth(i, tk::twips(kGridColumns[i].width));
        if (columns > 4)
            g->setColumnHidden(4, true);
        if (g == c_.DbGrid1 && columns > 5)
            g->setColumnHidden(5, true);
    }
}

bool Form29::requery()
{
    // The upper list keeps its hidden date column, so a second F9 can date its motorcycle too.
    // Lists that could not be read are told, not shown as an order without motorcycles, and
    // are read again at the clerk's next action, which they then stop: the row is chosen anew.
    const auto lists = [this] {
        kit::cancelAndClose(RsUp);
        kit::cancelAndClose(RsDown);
        RsUp.Open(listSql(order_, 0, true));
        RsDown.Open(listSql(order_, 1, false));
        caption1();
    };
    if (tk::readShownOrTell(c_.DbGrid1, lists))
        return true;
    caption1();
    return false;
}

void Form29::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != platform::toolkit::vbKeyReturn)
        return;
    order_ = c_.Text1->text();
    if (!requery())
        return;
    // The order's motorcycles, then those of them with a buyer.
    const QString count = QStringLiteral("SELECT order_no, Buy_Name From buy_order_Q where order_no=") + sqlText(order_);
    const QString withBuyer = count + QStringLiteral(" AND Buy_Name Is Not Null");
    for (auto [box, sql] : {std::pair{c_.Text2, count}, std::pair{c_.Text3, withBuyer}})
        if (!shell::readOrTell([&] {
                kit::cancelAndClose(Rs);
                Rs.Open(sql);
                box->setText(QString::number(Rs.RecordCount()));
            }))
            return;
    tk::attempt([this] { tk::setFocusTo(c_.Mask1); });
}

void Form29::Mask1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == platform::toolkit::vbKeyReturn)
        tk::attempt([this] { tk::setFocusTo(c_.DbGrid1); });
}

void Form29::DbGrid1_KeyDown(int& KeyCode)
{
    if (KeyCode != tk::vbKeyF9 && KeyCode != tk::vbKeyF10)
        return;
    const bool numbered = KeyCode == tk::vbKeyF9;
    QString doc;
    if (!mark(numbered, doc))
        return;
    const QString invoice = ActiveReport28::invoiceSql(order_, doc);
    if (numbered) {
        proposeNumber();
        // The receipt letter builds its own query; it is offered the invoice's all the same.
        tk::attempt([&] {
            if (platform::report::Report* r = reports::get(QStringLiteral("ActiveReport29"))) {
                r->Data1.setRecordSource(invoice);
                if (r->hasControl(QStringLiteral("Field21")))
                    r->field(QStringLiteral("Field21")).setText(invoiceDate());
            }
        });
        shell::showReport(QStringLiteral("ActiveReport29"));
    } else {
        auto& report = reports::get<ActiveReport28>();
        report.Data1.setRecordSource(invoice);
        report.field(QStringLiteral("Field17")).setText(invoiceDate());
        shell::showReport(QStringLiteral("ActiveReport28"));
    }
    requery();
}

// The chosen motorcycle is marked printed (and, for F9, numbered and dated) in one transaction
// that first checks it is still unprinted and takes the invoice number under the write lock.
// Bad input and a refused write are told, and nothing is marked.
bool Form29::mark(bool numbered, QString& doc)
{
    int row = c_.DbGrid1->currentIndex().row();
    if (row < 0 && RsUp.isOpen() && RsUp.RecordCount() > 0)
        row = 0;
    if (row < 0 || !RsUp.isOpen() || row >= RsUp.RecordCount())
        return false; // no motorcycle to mark
    if (dateState(c_.Mask1->Text()) != DateState::Complete) {
        tk::msgBox(kDateNeeded);
        tk::attempt([this] { tk::setFocusTo(c_.Mask1); });
        return false;
    }
    qint64 typed = 0;
    // A number the window could not propose was told as the store's failure.
    if (numbered && c_.Text4->text().isEmpty() && tk::readPending(c_.Text4))
        return false;
    if (numbered && !platform::wholeNumber(c_.Text4->text(), &typed)) {
        tk::msgBox(kBadInvoiceNumber);
        tk::attempt([this] { tk::setFocusTo(c_.Text4); });
        return false;
    }
    RsUp.setAbsolutePosition(row + 1);
    doc = tk::textOrEmpty(RsUp, QStringLiteral("doc_no"));
    const QString engine = tk::textOrEmpty(RsUp, QStringLiteral("motor_no"));

    const auto cancel = [this] { RsUp.CancelUpdate(); };
    if (!numbered) {
        // An invoice without a line or with a price that is no whole number would print wrong sums.
        bool priced = false;
        if (!shell::readOrTell(
                [&] {
                    platform::data::Recordset lines;
                    lines.Open(ActiveReport28::invoiceSql(order_, doc), shell::Sql_Conn());
                    priced = lines.RecordCount() > 0;
                    for (int i = 0; priced && i < lines.RecordCount(); ++i) {
                        lines.setAbsolutePosition(i + 1);
                        priced = platform::wholeNumber(lines.Fields(QStringLiteral("price_unit_sabt")).Value().toString());
                    }
                },
                cancel)) {
            requery();
            return false;
        }
        if (!priced) {
            tk::msgBox(kBadPrice);
            return false;
        }
    }
    QString refusal; // the notice of a mark refused
    if (!shell::writeOrTell(
            shell::Mdb_Conn(),
            [&] {
                kit::cancelAndClose(Rs);
                Rs.Open(QStringLiteral("SELECT print FROM buy_order_Q WHERE doc_no=") + sqlText(doc)
                        + QStringLiteral(" AND motor_no=") + sqlText(engine));
                if (Rs.RecordCount() == 0 || Rs.Fields(QStringLiteral("print")).Value().toInt() != 0) {
                    refusal = kAlreadyInvoiced;
                    return;
                }
                qint64 number = 0;
                if (numbered) {
                    const qint64 next = nextNumber();
                    if (typed == proposed_) {
                        number = next; // the proposal gives way to a number taken meanwhile
                    } else {
                        kit::cancelAndClose(Rs);
                        Rs.Open(production::daily_make::byInvoice(typed));
                        if (Rs.RecordCount() > 0) {
                            refusal = kNumberTaken;
                            return;
                        }
                        number = typed;
                    }
                }
                RsUp.Fields(QStringLiteral("print")) = 1;
                if (numbered) {
                    RsUp.Fields(QStringLiteral("factor_no")) = number;
                    RsUp.Fields(QStringLiteral("factor_date")) = invoiceDate();
                }
                RsUp.Update();
            },
            cancel)) {
        requery();
        return false;
    }
    // The refusals are told once the write lock is released.
    if (refusal.isEmpty())
        return true;
    tk::msgBox(refusal);
    if (refusal == kAlreadyInvoiced)
        requery();
    else
        tk::attempt([this] { tk::setFocusTo(c_.Text4); });
    return false;
}

} // namespace aftersale
