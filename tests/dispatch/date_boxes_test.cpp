#include "dispatch_fixture.h"

#include "buyers/buyer_window.h"
#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "shell/module1.h"
#include "support/date_roads.h"

#include <QCheckBox>

#include <functional>

using namespace dispatch_test;
using buyers::Form18;
using platform::toolkit::Form;

namespace {

// Every date box the dispatch and buyer windows fill or empty, typed into right after the window
// did so, the way the user goes on: the digits fill the box from its first place.
class DateBoxes : public DispatchTest {
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        shell::Today_Date = QStringLiteral("1403/08/20");
        waybill("100", "1", {{"bar_date", "1403/06/01"}});
        dispatched("7", "100", "1", {{"Pelak", "900"}, {"Pelak_serial", "ايران 11"}, {"Fix_Date", "1402/01/01"}});
        dispatched("8", "100", "1");
    }

    // Presses Enter in `box`, as the user does to move on along the window's chain.
    static void enterIn(QWidget* box)
    {
        box->setFocus(Qt::MouseFocusReason);
        ui::enter(box);
    }

    dispatch::Form12& waybills() { return open<dispatch::Form12>(); }
    const Form18::Controls& buyersWindow()
    {
        prompter.answerInput({});
        return open<Form18>().controls();
    }
    // The buyer window after motorcycle 7's document look-up.
    const Form18::Controls& afterDocumentLookUp()
    {
        const auto& c = buyersWindow();
        retype(c.txtDoc_No, "7\r");
        return c;
    }
};

TEST_F(DateBoxes, TypingRightAfterTheWindowSetADateBoxFillsItFromItsStart)
{
    struct Case {
        const char* where;
        // Drives the window until the focus stands in the date box it has just set; returns the box.
        std::function<MaskedBox*()> arrive;
    };
    const QList<Case> cases = {
        {"Form12 Text13, emptied by an order without a waybill",
         [this] {
             auto& c = waybills().controls();
             retype(c.Text3, "200\r");
             return c.Text13;
         }},
        {"Form12 Text13, filled by an order's waybill",
         [this] {
             auto& c = waybills().controls();
             retype(c.Text3, "100\r");
             enterIn(c.Text12);
             return c.Text13;
         }},
        {"Form26 Text13, emptied by New",
         [this] {
             auto& c = open<dispatch::Form26>().controls();
             retype(c.Text13, "1390");
             ui::click(c.Command3);
             enterIn(c.Text9);
             return c.Text13;
         }},
        {"Form27 Text20, emptied by the last save",
         [this] {
             auto& c = open<dispatch::Form27>().controls();
             retype(c.Text1, "E8\r");
             ui::type("14030715");
             prompter.answer(vbYes);
             ui::click(c.Command1);
             retype(c.Text1, "E7\r");
             return c.Text20;
         }},
        {"Form18 Mask3, filled by the serial look-up",
         [this] {
             const auto& c = buyersWindow();
             retype(c.txtPelak, "900");
             retype(c.txtPelak_Serial, "\r");
             return c.Mask3;
         }},
        {"Form18 txtBuy_Reg_Date, emptied by the document look-up",
         [this] {
             const auto& c = afterDocumentLookUp();
             enterIn(c.txtBuy_ID_No);
             return c.txtBuy_Reg_Date;
         }},
        {"Form18 Mask11, emptied by the document look-up",
         [this] {
             const auto& c = afterDocumentLookUp();
             enterIn(c.Text8);
             return c.Mask11;
         }},
        {"Form18 Mask1, given today's date by its step",
         [this] {
             const auto& c = afterDocumentLookUp();
             c.stepCheck[2]->setChecked(true);
             enterIn(c.stepCheck[2]);
             return c.stepDate[2];
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        MaskedBox* box = k.arrive();
        ASSERT_TRUE(box);
        EXPECT_EQ(focusName(), box->objectName());
        ui::type("14030915");
        EXPECT_EQ(box->Text(), "1403/09/15");
        EXPECT_EQ(prompter.pending(), 0);
        closePopups();
        for (QObject* p = box; p; p = p->parent())
            if (auto* w = qobject_cast<platform::toolkit::Form*>(p)) {
                w->Unload();
                break;
            }
    }
}

// Every date box of the dispatch and buyer windows, reached by Enter, a click and Tab: the digits
// typed fill it from its first place, and a transfer stores the dates typed so.
TEST_F(DateBoxes, AnEmptyDateBoxTakesTypingFromItsFirstPlaceHoweverTheFocusComes)
{
    waybill("200", "41", {{"bar_date", "1403/06/09"}});
    for (const char* doc : {"9", "10", "11"})
        dispatched(doc, "100", "1");
    // Each transfer moves the next motorcycle, onto a waybill of dealer 0205 named by `waybill`.
    int next = 7;
    auto destination = [&](Form& w, const char* waybill) {
        const auto& c = static_cast<dispatch::Form26&>(w).controls();
        retype(c.Text1, QStringLiteral("E%1\r").arg(next++));
        retype(c.Text6, "0205\r");
        closePopups();
        retype(c.Combo1, QString::fromLatin1(waybill) + "\r");
        retype(c.Text9, "200");
    };
    auto save = [this](Form& w) {
        prompter.answer(vbYes);
        ui::click(static_cast<dispatch::Form26&>(w).controls().Command1);
        EXPECT_EQ(prompter.pending(), 0);
    };
    const char* const newWaybills[] = {"42", "43", "44"};
    int newWaybill = 0;
    const QList<velmar_test::DateBoxRoad> roads = {
        {"Form12", "Text13", "Text12"},
        // A waybill the dealer does not have yet is written with the date typed for it.
        {"Form26", "Text13", "Text9", [&](Form& w) { destination(w, newWaybills[newWaybill]); },
         [&](Form& w, const QString& date) {
             save(w);
             EXPECT_EQ(rows(QStringLiteral("SELECT bar_date FROM order_bar WHERE bar_no='%1'")
                                .arg(QLatin1String(newWaybills[newWaybill++]))),
                       QList<QStringList>{{date}});
         }},
        // No Enter leads to the order date: the clerk clicks it or tabs to it. It is the move's date.
        {"Form26", "Text10", nullptr, [&](Form& w) { destination(w, "41"); },
         [&](Form& w, const QString& date) {
             save(w);
             EXPECT_EQ(rows("SELECT date FROM fidback ORDER BY rowid DESC LIMIT 1"), QList<QStringList>{{date}});
         }},
        {"Form27", "Text20", "Text1", [this](Form& w) { retype(static_cast<dispatch::Form27&>(w).controls().Text1, "E8"); }},
        {"Form18", "Mask3", nullptr},
        {"Form18", "txtBuy_Reg_Date", "txtBuy_ID_No"},
        {"Form18", "Mask11", "Text8"},
        {"Form18", "Mask6", nullptr},
        {"Form18", "Mask2", "Check3"},
        {"Form18", "Mask1", "Check2"},
        {"Form18", "Mask7", nullptr},
        {"Form18", "Mask5", "Check5"},
        {"Form18", "Mask8", nullptr},
        {"Form18", "Mask9", nullptr},
    };
    velmar_test::typeIntoEachDateBox(roads, [this](const QString& name) -> Form& {
        closePopups();
        if (name == QLatin1String("Form18"))
            prompter.answerInput({});
        return open(name);
    });
    EXPECT_EQ(newWaybill, 3);
    EXPECT_EQ(prompter.pending(), 0);
}

} // namespace
