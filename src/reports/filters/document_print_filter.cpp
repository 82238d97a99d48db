#include "reports/filters/document_print_filter.h"
#include "platform/core/typed_number.h"
#include "reports/filters/filter_kit.h"
#include "reports/filters/filter_layout.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"
#include "platform/toolkit/flex_grid.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace filters {

using namespace platform::toolkit;

namespace {

QStringList named(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QStringLiteral("ActiveReport%1").arg(n);
    return out;
}

// The prints that join the document range into their SQL without quotes.
bool numericRange(const QString& report)
{
    static const QStringList numeric = named({6, 54, 67, 69, 70});
    return numeric.contains(report);
}

constexpr int kOfficeOption = 4; // "سفيد قديمي": asks for the traffic-police office first

// The prints of each paper kind, options 1 to 10, under each button; a kind missing prints nothing.
const QList<QList<int>> kDocumentPrints = {{6}, {6}, {6}, {49}, {36, 34}, {36, 40, 39, 38, 37},
                                           {54}, {67}, {69}, {70}};
const QList<QList<int>> kBuyerPrints = {{30}, {31}, {32}, {}, {35}, {}, {55}, {68}};

} // namespace

QStringList documentPrints(int option) { return named(kDocumentPrints.value(option - 1)); }

QStringList buyerPrints(int option) { return named(kBuyerPrints.value(option - 1)); }

void Form22::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("فيلتر چاپ سند"));
    setClientTwips(6240, 4680);
    setFont(uiFont(8.25));
    rangeRows(body, c_.Text,
              {QStringLiteral("از سند"), QStringLiteral("تا سند"), QStringLiteral("فاصله از بالا"),
               QStringLiteral("فاصله از راست")},
              0, 240);

    // Two columns of paper kinds: seven on the right, three and the check box on the left.
    const QStringList kinds = {QStringLiteral("سفيد"),           QStringLiteral("رنگي"),
                               QStringLiteral("پيوسته"),         QStringLiteral("سفيد قديمي"),
                               QStringLiteral("سند جديد پيوسته"), QStringLiteral("سند جديد بتفكيك"),
                               QStringLiteral("سند فلات"),        QStringLiteral("93"),
                               QStringLiteral("سه چرخ"),          QStringLiteral("99")};
    for (int i = 0; i < 10; ++i) {
        auto* o = control<QRadioButton>(body, QStringLiteral("Option%1").arg(i + 1));
        o->setText(kinds[i]);
        const bool right = i < 7;
        place(o, right ? 3480 : 600, 1320 + (right ? i : i - 7) * 330, 2400, 315);
        c_.Option[size_t(i)] = o;
    }
    setOptionValue(c_.Option[0], true);
    c_.Check1 = control<QCheckBox>(body, QStringLiteral("Check1"));
    c_.Check1->setText(QStringLiteral("كاردكس"));
    place(c_.Check1, 600, 2400, 2400, 315);

    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("چاپ سند"), 4320, 3840);
    c_.Command3 = filterButton(body, QStringLiteral("Command3"), QStringLiteral("چاپ خريدار"), 2400, 3840);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 480, 3840);

    shell::enterMovesOn({{c_.Text[0], c_.Text[1]}});
    onKeyPress(c_.Text[1], [this](int& k) { Text2_KeyPress(k); });
    onClick(c_.Option[kOfficeOption - 1], [this] { c_.Text[2]->setText(QStringLiteral("700")); });
    onClick(c_.Command1, [this] { print(true); });
    onClick(c_.Command3, [this] { print(false); });
    onClose(c_.Command2, this);
}

void Form22::Form_Load()
{
    centred_ = false;
    silent({[this] { prepareSkippingFailures(Rs1, shell::Mdb_Conn()); }});
}

void Form22::Form_Activate()
{
    // It opens in the middle of the main window's working area; afterwards it stays where it is put.
    if (QMdiSubWindow* f = frame(); !centred_ && f && f->mdiArea()) {
        const QSize area = f->mdiArea()->viewport()->size();
        f->move((area.width() - f->width()) / 2, (area.height() - f->height()) / 2);
        centred_ = true;
    }
    // The print the menu chose (4 documents, 5 buyer sheets): only its button, and its paper's offsets.
    if (shell::Report_Code == 4 || shell::Report_Code == 5) {
        const bool documents = shell::Report_Code == 4;
        c_.Command3->setEnabled(!documents);
        c_.Command1->setEnabled(documents);
        c_.Text[2]->setText(documents ? QStringLiteral("450") : QStringLiteral("900"));
        c_.Text[3]->setText(documents ? QStringLiteral("200") : QStringLiteral("500"));
    }
    attempt([this] { setFocusTo(c_.Text[0]); });
}

void Form22::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    if (c_.Text[1]->text().isEmpty())
        c_.Text[1]->setText(c_.Text[0]->text());
    QPushButton* next = shell::Report_Code == 4 ? c_.Command1 : c_.Command3;
    // A disabled button cannot take the focus: it stays where it is.
    attempt([next] { setFocusTo(next); });
}

int Form22::chosenOption() const
{
    return checkedOption({c_.Option.begin(), c_.Option.end()}) + 1;
}

DocumentPrintBounds Form22::bounds() const
{
    return {{.doc1 = c_.Text[0]->text(), .doc2 = c_.Text[1]->text()}, c_.Text[2]->text(), c_.Text[3]->text(),
            checkValue(c_.Check1) == 1};
}

void Form22::print(bool documents)
{
    const int option = chosenOption();
    const QStringList prints = documents ? documentPrints(option) : buyerPrints(option);
    QString doc1 = c_.Text[0]->text(), doc2 = c_.Text[1]->text();
    // These prints join the range into their statement unquoted: only whole numbers, written
    // in ASCII digits however they were typed.
    if (std::any_of(prints.begin(), prints.end(), numericRange)) {
        qint64 lo = 0, hi = 0;
        if (!platform::wholeNumber(doc1, &lo) || !platform::wholeNumber(doc2, &hi)) {
            msgBox(QStringLiteral("شماره سندها بايد عدد صحيح باشند"), 0, QString());
            return;
        }
        doc1 = QString::number(lo);
        doc2 = QString::number(hi);
    }
    writeFilter(Rs1, {{QStringLiteral("date1"), kLowDate},
                 {QStringLiteral("date2"), kHighDate},
                 {QStringLiteral("doc1"), doc1},
                 {QStringLiteral("doc2"), doc2}},
                2);
    if (documents && option == kOfficeOption) {
        // A cancelled question is an empty name: the document prints without its office.
        shell::Rahvar_Name =
            inputBox(QStringLiteral("لطفا نام راهور را وارد نمائيد"), QStringLiteral("تعيين نام راهور"), QString());
        openReport({prints.front(), {{QStringLiteral("Field9"), shell::Rahvar_Name}}, {}, {}, {}});
        return;
    }
    for (const QString& report : prints)
        openReport({report, {}, {}, {}, {}});
}

DocumentPrintBounds DocumentPrintReader::read() const { return forms::get<Form22>().bounds(); }

void Form28::buildControls(QWidget* body)
{
    setCaption(QStringLiteral("مقايسه تعداد موتورها در بارنامه و انبار و فروش"));
    setClientTwips(9000, 5400);
    setFont(uiFont(8.25));
    paintBody(body, Qt::white);
    auto* button = control<QPushButton>(body, QStringLiteral("Command1"));
    button->setText(QStringLiteral("Command1"));
    // The button stands in the top left corner whatever the reading direction.
    place(button, 0, 0, 1215, 495);
    auto* grid = new platform::toolkit::FlexGrid(body);
    grid->setObjectName(QStringLiteral("VSFlexGrid1"));
    place(grid, 0, 540, 9000, 4860);
}

VELMAR_FORM(Form22);
VELMAR_FORM(Form28);

} // namespace filters
