/*
 * Drives the insurance window as a clerk does, by typing, clicking and pressing Enter or Esc, and
 * compares the boxes and the bime table with what should follow. The class adds readers for the
 * two halves of the window, the motorcycle's own boxes and the policy choice with its date. A test
 * opens the window before using them. Notices go to a scripted prompter, whose answer is queued
 * before the input that raises them.
 */
#include "aftersale_fixture.h"

#include "aftersale/insurance_window.h"
#include "platform/toolkit/prompter.h"

using namespace aftersale_test;
using aftersale::Form32;
using platform::toolkit::vbOK;

namespace {

class InsuranceWindow : public AftersaleTest {
protected:
    Form32& show() { return open<Form32>(); }
    const Form32::Controls& c() { return forms::get<Form32>().controls(); }
    // The whole table in insertion order, so a comparison with a one-row list also fails when a
    // save adds a second row.
    QList<QStringList> policies() { return rows("SELECT doc_no, bime, bime_date FROM bime ORDER BY rowid"); }

    // Plate, series, engine, frame, document, dealer.
    QStringList shown()
    {
        return {c().Text2->text(),   c().txtPelak_Serial->text(), c().txtMotor_No->text(), c().txtCover_NO->text(),
                c().Text1->text(), c().txtKandid_Name->text()};
    }
    QStringList state()
    {
        // Two dashes mean that neither option is chosen, a third state beside "policy" and "none".
        return {c().Option1->isChecked() ? "policy" : "-", c().Option2->isChecked() ? "none" : "-", c().Mask3->Text()};
    }
};

TEST_F(InsuranceWindow, RecordsAPolicyAndItsChangeAsAUserDoes)
{
    show();
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    retype(c().Text1, QStringLiteral("101\r"));
    EXPECT_EQ(shown(), (QStringList{"11-111", "ايران 11", "VM125E1001", "NVM125 1001", "101", "نمايندگي تهران"}));
    EXPECT_EQ(state(), (QStringList{"-", "-", kEmptyDate}));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));

    c().Option1->click();
    ui::type(c().Mask3, QStringLiteral("14030920"));
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(policies(), (QList<QStringList>{{"101", "1", "1403/09/20"}}));
    EXPECT_EQ(shown(), (QStringList{"11-111", "", "", "", "", ""}));
    EXPECT_EQ(state(), (QStringList{"-", "-", kEmptyDate}));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));

    // Enter on the kept plate shows it again; "no policy" overwrites the same row, date dropped.
    retype(c().Text2, QStringLiteral("11-111\r"));
    EXPECT_EQ(state(), (QStringList{"policy", "-", "1403/09/20"}));
    c().Option2->click();
    ui::click(c().cmdOK);
    EXPECT_EQ(policies(), (QList<QStringList>{{"101", "0", ""}}));
}

TEST_F(InsuranceWindow, ARowWithoutAPolicyShowsNoPolicyAndItsDate)
{
    // A row with a NULL flag counts as "none", unlike a missing row, which leaves both options
    // unticked.
    stores.insert("bime", {{"doc_no", "102"}, {"bime", QVariant()}, {"bime_date", "1403/02/02"}});
    show();
    // The plate is left out here: 22-222 belongs to two motorcycles and would raise a notice.
    for (const auto& [box, typed] : std::vector<std::pair<QLineEdit*, QString>>{
             {c().txtMotor_No, "VM125E1002"}, {c().txtCover_NO, "NVM125 1002"}, {c().Text1, "102"}}) {
        SCOPED_TRACE(typed.toStdString());
        retype(box, typed + "\r");
        EXPECT_EQ(shown(), (QStringList{"22-222", "ايران 11", "VM125E1002", "NVM125 1002", "102", "نمايندگي تهران"}));
        EXPECT_EQ(state(), (QStringList{"-", "none", "1403/02/02"}));
    }
}

TEST_F(InsuranceWindow, BadInputIsToldAndNothingIsStored)
{
    show();
    // The window is not reopened between cases, so each starts with what the one before left in
    // the boxes.
    const struct {
        const char* what;
        std::function<void()> fill;
        QString notice;
    } cases[] = {
        {"a plate two motorcycles carry", [&] { retype(c().Text2, "22-222\r"); }, kSeveralPlates},
        {"an unknown document", [&] { retype(c().Text1, "999\r"); }, kNoSuchPlate},
        {"a quote in the engine box", [&] { retype(c().txtMotor_No, "x' OR 1=1 --\r"); }, kNoSuchPlate},
        {"no document number",
         [&] {
             retype(c().txtMotor_No, "VM125E1001\r");
             c().Text1->clear();
             ui::click(c().cmdOK);
         },
         kIncomplete},
        {"a policy without its sending date",
         [&] {
             // This engine number exists, quote included, so the lookup is silent and the one
             // notice comes from saving without a date.
             retype(c().txtMotor_No, "VM'125\r");
             c().Option1->click();
             ui::click(c().cmdOK);
         },
         kDateNeeded},
        {"a document number of another motorcycle",
         [&] {
             retype(c().Text1, "101\r");
             // No Enter after 102: the other boxes still describe 101 when OK is clicked, and that
             // mismatch has to be refused.
             retype(c().Text1, "102");
             c().Option2->click();
             ui::click(c().cmdOK);
         },
         kUnknownMotorcycle},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        prompter.clear();
        prompter.answer(vbOK);
        k.fill();
        EXPECT_EQ(prompter.texts(), QStringList{k.notice});
        EXPECT_TRUE(policies().isEmpty());
    }
}

TEST_F(InsuranceWindow, TheReportButtonShowsTheInsuranceReportAndStaysOpen)
{
    Form32& w = show();
    recordOpens();
    ui::click(c().Command1);
    EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{{"report", "ActiveReport48"}}));
    EXPECT_TRUE(w.isLoaded());
    ui::esc(c().Text2);
    EXPECT_FALSE(w.isLoaded());
}

} // namespace
