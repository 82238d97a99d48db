/*
 * Drives the guarantee window through key events and clicks, then checks what its boxes show,
 * which notices appeared and what the garanty table holds. A typical test opens the window, finds
 * a motorcycle by plate, engine or frame number with Enter, changes the lower area and clicks
 * cmdOK. The fixture's helpers turn each area and the table into string lists compared by
 * position. Where a notice is expected, its answer is queued before the action that raises it.
 */
#include "aftersale_fixture.h"

#include "aftersale/guarantee_window.h"
#include "platform/toolkit/prompter.h"

using namespace aftersale_test;
using aftersale::Form13;
using platform::toolkit::vbOK;

namespace {

// The order matters to tests that pick a column by index: 7 is sharp_card and 8 is sharp_Date.
const QString kGuaranteeColumns = QStringLiteral(
    "motor_no, cover_no, doc_no, Pelak, Pelak_Serial, Garanty, Date, sharp_card, sharp_Date, recive_card");

class GuaranteeWindow : public AftersaleTest {
protected:
    Form13& show() { return open<Form13>(); }
    // Asks for the form at each call instead of keeping a reference, since some tests unload the
    // window and open it again.
    const Form13::Controls& c() { return forms::get<Form13>().controls(); }
    // Ordering by rowid keeps the seeded row first and a newly inserted one last, which is why
    // tests read a fresh save with last().
    QList<QStringList> guarantees() { return rows("SELECT " + kGuaranteeColumns + " FROM garanty ORDER BY rowid"); }

    // What the upper area shows: plate, series, engine, frame, document, dealer.
    QStringList shown()
    {
        // Positions are relied on elsewhere: 0 is the plate, 2 the engine number and 3 the frame
        // number.
        return {c().txtPelak->currentText(), c().txtPelak_Serial->text(), c().txtMotor_No->text(),
                c().txtCover_NO->text(), c().Text1->text(), c().txtKandid_Name->text()};
    }
    // What the lower area shows: guarantee used, its date, card received, its date.
    QStringList state()
    {
        // Dates are given as the raw box text, so an untouched one reads as the blank mask and not
        // as an empty string.
        return {c().Option1->isChecked() ? "used" : "-", c().txtDate->Text(), c().Check1->isChecked() ? "card" : "-",
                c().Mask3->Text()};
    }
};

TEST_F(GuaranteeWindow, RecordsAGuaranteeUseAndACardReceiptAsAUserDoes)
{
    show();
    EXPECT_EQ(focusName(), QStringLiteral("txtPelak"));
    // Every motorcycle's plate, in plate order, the shared plate twice.
    EXPECT_EQ(items(c().txtPelak), (QStringList{"11-111", "22-222", "22-222", "33-333", "44-444"}));

    // Motorcycle 101 has no guarantee row yet: its numbers and dealer, the lower area cleared.
    ui::type(c().txtPelak, QStringLiteral("11-111\r"));
    // The "\r" at the end of the typed plate is the Enter that runs the look-up; the other five
    // values come from the store.
    EXPECT_EQ(shown(), (QStringList{"11-111", "ايران 11", "VM125E1001", "NVM125 1001", "101", "نمايندگي تهران"}));
    EXPECT_EQ(state(), (QStringList{"-", kEmptyDate, "-", kEmptyDate}));
    // With no guarantee row found, the focus moves on to the first thing to fill in. Further down,
    // where the row exists, Enter leaves it on the plate.
    EXPECT_EQ(focusName(), QStringLiteral("Option1"));

    ui::key(c().Option1, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Just the eight digits are typed; the mask supplies the slashes, so 14030912 becomes
    // 1403/09/12.
    ui::type(c().txtDate, QStringLiteral("14030912"));
    c().Check1->setFocus();
    ui::key(c().Check1, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    ui::type(c().Mask3, QStringLiteral("14030915"));
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(guarantees().last(), (QStringList{"VM125E1001", "NVM125 1001", "101", "11-111", "ايران 11", "1",
                                                "1403/09/12", "1", "1403/09/15", "0"}));
    // Cleared, the plate kept: Enter there shows the saved state again.
    EXPECT_EQ(shown(), (QStringList{"11-111", "", "", "", "", ""}));
    EXPECT_EQ(state(), (QStringList{"-", kEmptyDate, "-", kEmptyDate}));
    // The plate is still in the box, so Enter alone repeats the look-up, this time reading back
    // the row just written.
    ui::type(c().txtPelak, QStringLiteral("\r"));
    EXPECT_EQ(state(), (QStringList{"used", "1403/09/12", "card", "1403/09/15"}));
    EXPECT_EQ(focusName(), QStringLiteral("txtPelak"));

    // A second save overwrites the row without a question: the card taken back.
    ui::key(c().Check1, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    ui::click(c().cmdOK);
    // The seeded row and the one for motorcycle 101. A third would mean the second save had
    // inserted instead of updating.
    EXPECT_EQ(guarantees().size(), 2);
    EXPECT_EQ(guarantees().last()[7], QStringLiteral("0"));
    // Unticking the card resets its flag but leaves its date in the box, and the save writes that
    // date again.
    EXPECT_EQ(guarantees().last()[8], QStringLiteral("1403/09/15"));
}

// The guarantee row is the found motorcycle's own, by engine and frame: the plate 11-111 still
// stands on motorcycle 102's old row, which a look-up by plate must not show for 101.
TEST_F(GuaranteeWindow, EveryLookUpShowsTheFoundMotorcyclesOwnRow)
{
    show();
    // Motorcycle 102 shows which table each value comes from. Its plate is the motorcycle's
    // current 22-222, although its guarantee row says 11-111, while its serial is the guarantee
    // row's ايران 22, although the motorcycle itself has ايران 11. Motorcycles without a row show
    // their own serial.
    const struct {
        QString box, typed;
        QStringList numbers, state;
    } cases[] = {
        {"txtPelak", "11-111", {"11-111", "ايران 11", "VM125E1001", "NVM125 1001", "101", "نمايندگي تهران"},
         {"-", kEmptyDate, "-", kEmptyDate}},
        {"txtMotor_No", "VM125E1002", {"22-222", "ايران 22", "VM125E1002", "NVM125 1002", "102", "نمايندگي تهران"},
         {"used", "1403/05/01", "card", "1403/05/10"}},
        {"txtCover_NO", "NVM125 1002", {"22-222", "ايران 22", "VM125E1002", "NVM125 1002", "102", "نمايندگي تهران"},
         {"used", "1403/05/01", "card", "1403/05/10"}},
        // Right after a motorcycle whose card was received, one without a row shows nothing of it.
        {"txtMotor_No", "VM125E1003", {"33-333", "ايران 11", "VM125E1003", "NVM125 1003", "103", "نمايندگي تهران"},
         {"-", kEmptyDate, "-", kEmptyDate}},
        {"txtMotor_No", "VM'125", {"44-444", "ايران 11", "VM'125", "NVM 'Q", "105", "نمايندگي كرج"},
         {"-", kEmptyDate, "-", kEmptyDate}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // The plate is a combo box and the other two are line edits, so the box is found as a
        // plain widget and the cast decides how to type into it.
        QWidget* box = forms::get<Form13>().body()->findChild<QWidget*>(k.box);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            retype(line, k.typed + "\r");
        else
            ui::type(box, k.typed + "\r");
        EXPECT_EQ(shown(), k.numbers);
        EXPECT_EQ(state(), k.state);
        // Emptied so that the plate shown in the next case has to come from that case's own
        // look-up; two cases in a row expect 22-222.
        c().txtPelak->setEditText({});
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(GuaranteeWindow, ALookUpThatFindsNoSingleMotorcycleSaysSoAndShowsNothing)
{
    show();
    // The engine number containing quotes and OR is taken as one literal value, so it matches no
    // motorcycle and gets the same notice as an ordinary miss.
    const struct {
        QString box, typed, notice;
    } cases[] = {
        {"txtMotor_No", "XX999", kNoSuchPlate},
        {"txtCover_NO", "NVM 0000", kNoSuchPlate},
        {"txtPelak", "99-999", kNoSuchPlate},
        {"txtMotor_No", "VM125E1001' OR '1'='1", kNoSuchPlate},
        // Two motorcycles carry this plate: neither is shown.
        {"txtPelak", "22-222", kSeveralPlates},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Something of an earlier look-up on screen.
        retype(c().txtMotor_No, QStringLiteral("VM125E1002\r"));
        // Drops whatever the preparing look-up left, so the texts checked below belong to this
        // case alone. The answer is queued now because the notice comes up while the keys are
        // being typed.
        prompter.clear();
        prompter.answer(vbOK);
        QWidget* box = forms::get<Form13>().body()->findChild<QWidget*>(k.box);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            retype(line, k.typed + "\r");
        else {
            // The combo box still holds 22-222 from the preparing look-up, and typing without
            // emptying it would add to that plate.
            c().txtPelak->setEditText({});
            ui::type(box, k.typed + "\r");
        }
        EXPECT_EQ(prompter.texts(), QStringList{k.notice});
        QStringList numbers = shown();
        // The searched box keeps what was typed while the other five go blank. Its position is
        // worked out here, checked, then cleared so that one comparison covers the rest: for
        // txtCover_NO, position 3 must hold the typed frame number.
        const int keyAt = k.box == "txtPelak" ? 0 : k.box == "txtMotor_No" ? 2 : 3;
        EXPECT_EQ(numbers[keyAt], k.typed);
        numbers[keyAt].clear();
        EXPECT_EQ(numbers, (QStringList{"", "", "", "", "", ""}));
        EXPECT_EQ(state(), (QStringList{"-", kEmptyDate, "-", kEmptyDate}));
    }
}

TEST_F(GuaranteeWindow, ASaveThatCannotStandIsToldAndWritesNothing)
{
    show();
    // Whole rows are kept, not a count, so a refused save that altered the seeded row would show
    // up too.
    const auto before = guarantees();
    // Each fill starts from a freshly opened window. Numbers typed with a final "\r" run the
    // look-up and bring in the motorcycle's other numbers; those without it stand alone, which is
    // how the first case ends up lacking a frame number.
    const struct {
        const char* what;
        std::function<void()> fill;
        QString notice;
    } cases[] = {
        {"no frame number", [&] { retype(c().txtMotor_No, "VM125E1001"); }, kIncomplete},
        {"guarantee used without its date",
         [&] {
             retype(c().txtMotor_No, "VM125E1001\r");
             c().Option1->click();
         },
         kDateNeeded},
        {"card received without its date",
         [&] {
             retype(c().txtMotor_No, "VM125E1001\r");
             c().Check1->click();
         },
         kDateNeeded},
        {"a half-typed date",
         [&] {
             // Five digits give the year and half a month. Neither option is ticked, so the
             // unfinished date is reason enough to refuse the save.
             retype(c().txtMotor_No, "VM125E1001\r");
             ui::type(c().Mask3, "14031");
         },
         kDateNeeded},
        {"a month that does not exist",
         [&] {
             // All eight places are filled, giving 1403/13/01, so this case needs a check of the
             // month and not just of completeness.
             retype(c().txtMotor_No, "VM125E1001\r");
             ui::type(c().txtDate, "14031301");
         },
         kDateNeeded},
        {"numbers typed by hand that name no motorcycle",
         [&] {
             // Each number exists, but the engine and document numbers are those of motorcycle 101
             // and the frame number that of 102, so no single motorcycle has all three.
             retype(c().txtMotor_No, "VM125E1001");
             retype(c().txtCover_NO, "NVM125 1002");
             retype(c().Text1, "101");
         },
         kUnknownMotorcycle},
        {"a document number of another motorcycle",
         [&] {
             // The look-up fills in three matching numbers, then the document number alone is
             // changed to that of 102.
             retype(c().txtMotor_No, "VM125E1001\r");
             retype(c().Text1, "102");
         },
         kUnknownMotorcycle},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Unloading first keeps ticks, dates and numbers of the previous case out of this one.
        forms::get<Form13>().Unload();
        show();
        k.fill();
        // Taken after the fill and before the click, as the reference for what must still be on
        // screen once the save is refused.
        const QStringList numbers = shown();
        prompter.clear();
        prompter.answer(vbOK);
        ui::click(c().cmdOK);
        EXPECT_EQ(prompter.texts(), QStringList{k.notice}) << c().txtDate->Text().toStdString() << "|" << c().Mask3->Text().toStdString() << "|" << c().Mask3->cursorPosition();
        EXPECT_EQ(guarantees(), before);
        EXPECT_EQ(shown(), numbers); // nothing cleared
    }
}

TEST_F(GuaranteeWindow, AWriteTheStoreRefusesIsToldOnceAndKeepsTheBoxes)
{
    show();
    // Only the write is meant to fail; the look-up below still has to find the motorcycle.
    refuseWrites("garanty");
    retype(c().txtMotor_No, QStringLiteral("VM'125\r"));
    c().Option1->click();
    ui::type(c().txtDate, QStringLiteral("14030101"));
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    // An assertion that stops the test, because the next line reads the first text and needs it to
    // exist.
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].contains("write-protected"));
    EXPECT_EQ(shown()[2], QStringLiteral("VM'125"));
    EXPECT_EQ(state(), (QStringList{"used", "1403/01/01", "-", kEmptyDate}));
    // Still just the seeded row, so nothing of the refused save was stored.
    EXPECT_EQ(rows("SELECT count(*) FROM garanty"), QList<QStringList>{{"1"}});
}

TEST_F(GuaranteeWindow, QuotesTypedAreStoredAsTyped)
{
    show();
    retype(c().txtMotor_No, QStringLiteral("VM'125\r"));
    // Typed after the look-up, so it replaces the serial that the look-up brought in, and the save
    // must store this edited text.
    retype(c().txtPelak_Serial, QStringLiteral("ايران '11"));
    c().Check1->click();
    ui::type(c().Mask3, QStringLiteral("14030303"));
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    // The guarantee was not ticked, so its flag is 0 and its date is stored as the blank mask, not
    // as NULL or an empty string.
    EXPECT_EQ(guarantees().last(), (QStringList{"VM'125", "NVM 'Q", "105", "44-444", "ايران '11", "0", kEmptyDate, "1",
                                                "1403/03/03", "0"}));
    // Found again by its quoted frame number.
    retype(c().txtCover_NO, QStringLiteral("NVM 'Q\r"));
    EXPECT_EQ(state(), (QStringList{"-", kEmptyDate, "card", "1403/03/03"}));
}

TEST_F(GuaranteeWindow, EscAndExitCloseWithoutSaving)
{
    Form13& w = show();
    retype(c().txtMotor_No, QStringLiteral("VM125E1001\r"));
    c().Option1->click();
    // Sent to a date box and not to the window itself: Esc has to close the form from inside a
    // field, with a ticked option still unsaved.
    ui::esc(c().txtDate);
    EXPECT_FALSE(w.isLoaded());
    show();
    ui::click(c().cmdExit);
    EXPECT_FALSE(w.isLoaded());
    // Checked once after both ways of closing; the seeded row is still the only one.
    EXPECT_EQ(rows("SELECT count(*) FROM garanty"), QList<QStringList>{{"1"}});
}

} // namespace
