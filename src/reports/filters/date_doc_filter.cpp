/*
 * Asks for a date range, a document range and a sort order, then opens the matching report. The
 * report button fills blank limits, reads the boxes through bounds(), writes the four limits to
 * Filter and picks the report by shell::Report_Code. The sort is not written with them;
 * DateDocReader hands it over by reading the window itself.
 */
#include "reports/filters/date_doc_filter.h"
#include "reports/filters/filter_kit.h"
#include "reports/filters/filter_layout.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QGroupBox>
#include <QRadioButton>

namespace filters {

using namespace platform::toolkit;

void Form20::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("فيلتر گزارش گيري"));
    setClientTwips(6240, 2880);
    setFont(uiFont(8.25));
    rangeRows(body, c_.Text,
              {QStringLiteral("از تاريخ"), QStringLiteral("تا تاريخ"), QStringLiteral("از سند"), QStringLiteral("تا سند")},
              2, 240);

    auto* frame = control<QGroupBox>(body, QStringLiteral("Frame1"));
    place(frame, 240, 1200, 5760, 555);
    const QStringList captions = {QStringLiteral("بترتيب شماره موتور"), QStringLiteral("بترتيب شماره بدنه"),
                                  QStringLiteral("بترتيب شماره سند")};
    for (int i = 0; i < 3; ++i) {
        auto* o = control<QRadioButton>(frame, QStringLiteral("Option%1").arg(i + 1));
        o->setText(captions[i]);
        // The options land at 3840, 1980 and 120, which leaves 60 between buttons 1800 wide.
        place(o, 3840 - i * 1860, 180, 1800, 315); // Option1 at the right
        c_.Option[size_t(i)] = o;
    }
    setOptionValue(c_.Option[2], true);

    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("گزارش"), 3600, 2040);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 960, 2040);

    shell::enterMovesOn(
        {{c_.Text[0], c_.Text[1]}, {c_.Text[1], c_.Text[2]}, {c_.Text[2], c_.Text[3]}, {c_.Text[3], c_.Command1}});
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClose(c_.Command2, this);
}

void Form20::Form_Load()
{
    silent({[this] { prepareSkippingFailures(Rs1, shell::Mdb_Conn()); }});
    setKeyPreview(true);
    setEscUnloads(true);
}

void Form20::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text[0]); });
}

DateDocBounds Form20::bounds() const
{
    // Adding 1 turns the button's index into the sort number: the third button, index 2, gives 3.
    return {{.date1 = boxText(c_.Text[0]), .date2 = boxText(c_.Text[1]), .doc1 = boxText(c_.Text[2]),
             .doc2 = boxText(c_.Text[3])},
            checkedOption({c_.Option[0], c_.Option[1], c_.Option[2]}) + 1};
}

void Form20::Command1_Click()
{
    // Must come before bounds(), which reads the boxes back, so that the defaults for blank limits
    // reach the filter.
    openEmptyBoxes({c_.Text.begin(), c_.Text.end()}, {kLowDate, kHighDate, QStringLiteral("000000"), QStringLiteral("999999")});

    const DateDocBounds b = bounds();
    writeFilter(Rs1, {{QStringLiteral("date1"), b.date1},
                 {QStringLiteral("date2"), b.date2},
                 {QStringLiteral("doc1"), b.doc1},
                 {QStringLiteral("doc2"), b.doc2}},
                2);

    // Codes 29, 30 and 32 share one report, so its Label2 takes this window's caption. A code
    // outside both lists stores the filter and opens nothing.
    const int code = shell::Report_Code;
    if (code == 26 || code == 27)
        openReport({QStringLiteral("ActiveReport10"), {}, {}, {}, {}});
    else if (code == 29 || code == 30 || code == 32)
        openReport({QStringLiteral("ActiveReport43"), {}, {{QStringLiteral("Label2"), Caption()}}, {}, {}});
}

DateDocBounds DateDocReader::read() const { return forms::get<Form20>().bounds(); }

VELMAR_FORM(Form20);

} // namespace filters
