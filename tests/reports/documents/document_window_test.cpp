// The prints as the user reaches them: the document-print window, a range, a paper, a button.
#include "document_fixture.h"

#include "support/scripted_prompter.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace documents_test;

namespace {

// Joins the item texts of all pages with a bar, so one contains() call searches the whole print
// and two neighbouring texts cannot run together into a false match: "MTR9" and "98" give
// "MTR9|98", which does not hold "MTR998".
QString allTexts(const PageModel& m)
{
    QStringList out;
    for (const Page& p : m.pages)
        for (const PageItem& it : p.items)
            out << it.text;
    return out.join(u'|');
}

} // namespace

TEST_F(DocumentTest, EachPaperOfTheDocumentPrintWindowOpensItsPrints)
{
    ScriptedPrompter prompter;
    struct Case {
        int16_t code;
        int option;
        const char* button;
        QStringList prints;
        const char* shown; // a text every print of the option holds
    } cases[] = {
        {4, 1, "Command1", {"ActiveReport6"}, "MTR998"},
        {4, 2, "Command1", {"ActiveReport6"}, "MTR999"},
        {4, 3, "Command1", {"ActiveReport6"}, "MTR1000"},
        {4, 4, "Command1", {"ActiveReport49"}, "راهور شمال"},
        {4, 5, "Command1", {"ActiveReport36", "ActiveReport34"}, ""},
        {4, 6, "Command1", {"ActiveReport36", "ActiveReport40", "ActiveReport39", "ActiveReport38", "ActiveReport37"}, ""},
        {4, 7, "Command1", {"ActiveReport54"}, "MTR998"},
        {4, 8, "Command1", {"ActiveReport67"}, "MTR998"},
        {4, 9, "Command1", {"ActiveReport69"}, "MTR998"},
        {4, 10, "Command1", {"ActiveReport70"}, "MTR1000"},
        {5, 1, "Command3", {"ActiveReport30"}, "BUYER1000"},
        {5, 2, "Command3", {"ActiveReport31"}, "BUYER998"},
        {5, 3, "Command3", {"ActiveReport32"}, "BUYER998"},
        {5, 5, "Command3", {"ActiveReport35"}, "BUYER998"},
        {5, 7, "Command3", {"ActiveReport55"}, "BUYER1000"},
        {5, 8, "Command3", {"ActiveReport68"}, "BUYER1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prints.join(' ').toStdString() + " option " + std::to_string(c.option));
        shell::Report_Code = c.code;
        // The code is set before the window is shown and activated, since activation picks the
        // mode from it: 4 goes with Command1, 5 with Command3.
        auto& w = forms::get(QStringLiteral("Form22"));
        w.Show();
        ui::activate(&w);
        // Each \r acts as Enter. The first moves the focus from Text1 to Text2, so one string
        // fills the range 998 to 1000.
        ui::type(w.findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("998\r1000\r"));
        // A paper is chosen by clicking its option's round mark.
        auto* paper = w.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(c.option));
        QTest::mouseClick(paper, Qt::LeftButton, {},
                          QPoint(paper->isRightToLeft() ? paper->width() - 8 : 8, paper->height() / 2));
        ASSERT_TRUE(paper->isChecked());
        // The answer must be queued before the click, which asks for the office name. The same
        // name is this row's shown text, and pending() at 0 proves the question took it.
        if (c.option == 4 && c.code == 4)
            prompter.answerInput(QStringLiteral("راهور شمال"));
        ui::click(w.findChild<QPushButton*>(QString::fromLatin1(c.button)));
        EXPECT_EQ(prompter.pending(), 0);
        for (const QString& name : c.prints) {
            SCOPED_TRACE(name.toStdString());
            Report* r = reports::get(name);
            ASSERT_NE(r, nullptr);
            EXPECT_NE(r->viewer(), nullptr) << "each print opens in its own viewer, all at once";
            const QString texts = allTexts(r->pageModel());
            // An empty shown text is contained in any string, so those rows rest on the other
            // checks.
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.left(300).toStdString();
            // Looking for 999 as well as both ends catches a print that takes only the bounds of
            // the range.
            if (name != QLatin1String("ActiveReport36") && c.code == 4)
                for (const char* doc : {"MTR998", "MTR999", "MTR1000"})
                    EXPECT_TRUE(texts.contains(QString::fromLatin1(doc))) << doc;
        }
        // Options 1 to 3 share ActiveReport6, so each row drops its reports and windows to keep an
        // earlier print from answering for the next. The reference w must not be used after this.
        reports::unloadAll();
        forms::destroyAll();
    }
}
