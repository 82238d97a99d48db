#include "dispatch_fixture.h"

#include "buyers/buyer_window.h"
#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "shell/module1.h"
#include "support/box_roads.h"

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

// Every date box of the dispatch and buyer windows, and the transfer window's waybill box, which
// offers the last waybill saved when the focus comes. Each is reached by Enter, Tab and (a date
// box) a click, empty and holding a value, the date the last transfer kept included: what is
// typed is what the box holds, and a transfer stores it.
TEST_F(DateBoxes, WhatIsTypedIsWhatTheBoxHoldsHoweverTheFocusComes)
{
    waybill("200", "41", {{"bar_date", "1403/06/09"}});
    for (int doc = 9; doc <= 40; ++doc)
        dispatched(QString::number(doc), "100", "1");
    // Each transfer moves the next motorcycle to dealer 0205, on the next new waybill or on 41.
    int engine = 7, newWaybill = 42;
    auto controls = [](Form& w) -> const dispatch::Form26::Controls& { return static_cast<dispatch::Form26&>(w).controls(); };
    auto lookUp = [&](Form& w) {
        retype(controls(w).Text1, QStringLiteral("E%1\r").arg(engine++));
    };
    auto destination = [&](Form& w, const QString& waybill) {
        const auto& c = controls(w);
        lookUp(w);
        retype(c.Text6, "0205\r");
        closePopups();
        retype(c.Combo1, waybill + "\r");
        retype(c.Text9, "200");
    };
    auto save = [this, &controls](Form& w) {
        prompter.answer(vbYes);
        ui::click(controls(w).Command1);
        EXPECT_EQ(prompter.pending(), 0);
    };
    auto nextWaybill = [&] { return QString::number(newWaybill++); };
    auto barDate = [this](const QString& waybill) {
        return rows(QStringLiteral("SELECT bar_date FROM order_bar WHERE bar_no='%1'").arg(waybill));
    };
    // The transfer before: a new waybill, its date typed; the window keeps the date and offers
    // the waybill again.
    auto transferBefore = [&](Form& w) {
        const QString kept = nextWaybill();
        destination(w, kept);
        retype(controls(w).Text13, "14020505");
        save(w);
        EXPECT_EQ(barDate(kept), QList<QStringList>{{"1402/05/05"}});
    };
    QString waybillOfDate;
    const QList<velmar_test::BoxRoad> roads = {
        {"Form12", "Text13", "Text12"},
        // The waybill typed over the one offered is where the motorcycle goes.
        {"Form26", "Combo1", "Text6",
         [&](Form& w) {
             lookUp(w);
             retype(controls(w).Text6, "0205");
         },
         [&](Form& w, const QString& waybill) {
             retype(controls(w).Text9, "200");
             save(w);
             EXPECT_EQ(marks(QString::number(engine - 1)), (QStringList{"200", waybill, "1", "1"}));
             EXPECT_EQ(rows("SELECT bar_no2 FROM fidback ORDER BY rowid DESC LIMIT 1"), QList<QStringList>{{waybill}});
         },
         nextWaybill, transferBefore},
        // A waybill the dealer does not have yet is written with the date typed for it.
        {"Form26", "Text13", "Text9",
         [&](Form& w) {
             waybillOfDate = nextWaybill();
             destination(w, waybillOfDate);
         },
         [&](Form& w, const QString& date) {
             save(w);
             EXPECT_EQ(barDate(waybillOfDate), QList<QStringList>{{date}});
         },
         {}, transferBefore},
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
    velmar_test::typeIntoEachBox(roads, [this](const QString& name) -> Form& {
        closePopups();
        if (name == QLatin1String("Form18"))
            prompter.answerInput({});
        return open(name);
    });
    EXPECT_EQ(prompter.pending(), 0);
}

} // namespace
