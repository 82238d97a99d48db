// The daily production window's save checks: the questions on numbers stored before and what a save refuses.
#include "production_entry_fixture.h"

#include "platform/data/connection.h"

using namespace production_test;

namespace {

// One row of the save table. The stored rows carry whole numbers with their prefix, while engine
// and frame hold only what is typed. answers are queued in the order the boxes should open, and
// boxes lists the exact texts expected.
struct SaveCase {
    const char* what;
    QList<QStringList> stored; // doc, engine, frame, product
    QString product, engine, frame;
    QList<int> answers;
    QStringList boxes;
    QString savedEngine, savedFrame; // empty: nothing written
};

// The product code closing each question is that of the stored motorcycle, not the typed one. In
// the third case 7000001 typed under 1101 becomes VM125E7000001, which a motorcycle of 1102
// already has: the first question asks about the equal number, the second about a number holding
// it, both ending in 1102. Two Yes answers let the save through, and one No stops it.
TEST_F(ProductionEntry, SaveAsksItsQuestionsInOrderAndNoStopWrites)
{
    const QString p1101 = QStringLiteral("1101");
    // The wildcard case would ask if the typed text were used as a pattern: 70%1 would match
    // 7000001, and 14_3 would match the 1403 of the stored frame. Product 2001 has no prefixes, so
    // there the typed number is also the whole stored number. In the two cases of a blank before
    // the frame, the saved frame comes out without it.
    const QList<SaveCase> cases = {
        {"a new motorcycle", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000002", "1403000002", {}, {},
         "VM125E7000002", "NVM125 1403000002"},
        {"the same engine, not saved", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000001",
         "1403000009", {vbNo}, {kAskEngine + "1101"}, {}, {}},
        {"the same engine, saved after both questions", {{"1", "VM125E7000001", "NVM125 1403000001", "1102"}}, p1101,
         "7000001", "1403000009", {vbYes, vbYes}, {kAskEngine + "1102", kAskSimilarEngine + "1102"}, "VM125E7000001",
         "NVM125 1403000009"},
        {"an engine held in a stored one", {{"1", "VM125E70000015", "NVM125 1403000001", "1101"}}, p1101, "7000001",
         "1403000009", {vbNo}, {kAskSimilarEngine + "1101"}, {}, {}},
        {"the same frame is never saved", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "7000002",
         "1403000001", {vbOK}, {kFrameRefused}, {}, {}},
        {"a frame held in a stored one", {{"1", "VM125E7000001", "NVM125 14030000011", "1101"}}, p1101, "7000002",
         "1403000001", {vbYes}, {kAskSimilarFrame + "1101"}, "VM125E7000002", "NVM125 1403000001"},
        {"typed wildcards match only themselves", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "70%1",
         "14_3", {}, {}, "VM125E70%1", "NVM125 14_3"},
        {"without a prefix one number is asked about three times", {{"1", "7000001", "1403000001", "2001"}},
         QStringLiteral("2001"), "7000001", "1403000002", {vbYes, vbYes, vbNo},
         {kAskEngine + "2001", kAskEngine + "2001", kAskSimilarEngine + "2001"}, {}, {}},
        {"a quote is typed text", {{"1", "VM125E7000001", "NVM125 1403000001", "1101"}}, p1101, "70'02", "14'03", {}, {},
         "VM125E70'02", "NVM125 14'03"},
        {"an older frame stored after a blank, saved on Yes", {{"1", "7000001", " 1403000002", "2001"}},
         QStringLiteral("2001"), "7000002", "1403000002", {vbYes, vbYes},
         {kAskSimilarFrame + "2001", kAskFrame + "2001"}, "7000002", "1403000002"},
        {"an older frame stored after a blank, not saved on No", {{"1", "7000001", " 1403000002", "2001"}},
         QStringLiteral("2001"), "7000002", "1403000002", {vbYes, vbNo},
         {kAskSimilarFrame + "2001", kAskFrame + "2001"}, {}, {}},
    };
    show();
    for (const SaveCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The window stays open across the cases, so the register is emptied each time. With only
        // document 1 stored, the next number proposed is 2.
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        // The product code given here overrides the 1101 that motorcycle fills in.
        for (const QStringList& s : k.stored)
            motorcycle(s[0], QStringLiteral("1403/01/10"), s[1], s[2], {{"pro_code", s[3]}});
        startDay(QStringLiteral("14030120"), k.product);
        motorcycleNumbers(k.engine, k.frame);
        // The written row is looked up below as document 2. Under another number, the check that
        // nothing was written would pass without proving anything.
        ASSERT_EQ(c().Text7->text(), QStringLiteral("2"));
        // Answers must be queued before the click, since the boxes open during the save.
        for (int a : k.answers)
            prompter.answer(a);
        ui::click(c().Command1);

        // Whole lists are compared, so a missing, additional or reordered box fails the case.
        EXPECT_EQ(prompter.texts(), k.boxes);
        // A repeated frame is refused outright, with no answer that overrides it, so its box
        // carries other flags than the questions do.
        for (const auto& box : prompter.boxes())
            if (box.text != kFrameRefused) {
                EXPECT_EQ(box.flags, 260);
                EXPECT_EQ(box.title, kInputCheck);
            } else {
                EXPECT_EQ(box.flags, 0);
                EXPECT_EQ(box.title, kInputCheck);
            }
        const auto saved = register_(QStringLiteral("motor_No, Cover_No"), QStringLiteral("doc_no = '2'"));
        if (k.savedEngine.isEmpty())
            EXPECT_TRUE(saved.isEmpty());
        else
            EXPECT_EQ(saved, (QList<QStringList>{{k.savedEngine, k.savedFrame}}));
        prompter.clear();
    }
}

// Another office saves while a question of this save is open: the checks the user answered are
// made again under the write lock, and a change found there stops the save with the boxes kept.
TEST_F(ProductionEntry, ASaveMadeElsewhereWhileAQuestionIsOpenIsNotDuplicated)
{
    // Both numbers are whole, prefix included, because they go straight into the table without
    // passing through the window.
    struct Case {
        const char* what;
        QString otherEngine, otherFrame; // what the other office saves meanwhile
    };
    // The new engine is VM125E7000002. The first row equals it, and the second, VM125E70000021,
    // holds it with one more digit. The other office's frame ends in 77 and clashes with nothing,
    // so only the engine can stop the save.
    const QList<Case> cases = {
        {"the same engine", "VM125E7000002", "NVM125 1403000077"},
        {"an engine holding the new one", "VM125E70000021", "NVM125 1403000077"},
    };
    show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
                   QStringLiteral("NVM125 14030000021")); // holds the new frame: one question is asked
        startDay(QStringLiteral("14030120"), QStringLiteral("1101"));
        motorcycleNumbers(QStringLiteral("7000002"), QStringLiteral("1403000002"));
        // The insert runs from inside the open question, so the Yes returns to a register that has
        // changed since. Document 9 differs from the proposed 2, which keeps a clash of document
        // numbers out of the test.
        prompter.answer(vbYes, [&] {
            velmar_test::anotherWorkstation(QStringLiteral("INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No) "
                                         "VALUES ('9', 9, '1403/01/20', '1101', '%1', '%2')")
                              .arg(k.otherEngine, k.otherFrame));
        });
        // Answers the notice that stops the save.
        prompter.answer(vbOK);
        ui::click(c().Command1);

        // Asserted rather than expected, because the second box is read by index below.
        ASSERT_EQ(prompter.texts().size(), 2);
        EXPECT_EQ(prompter.texts()[0], kAskSimilarFrame + "1101");
        EXPECT_EQ(prompter.boxes()[1].flags, 0);
        // Only the other office's row has joined document 1, so nothing was written after the
        // stop.
        EXPECT_EQ(register_(QStringLiteral("doc_no"), QStringLiteral("doc_no <> '1'")), (QList<QStringList>{{"9"}}));
        EXPECT_EQ(c().Text2->text(), QStringLiteral("7000002"));
        EXPECT_EQ(c().Text3->text(), QStringLiteral("1403000002"));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("2"));
        prompter.clear();
    }
}

TEST_F(ProductionEntry, SaveRefusesMissingNumbersAndUnknownProducts)
{
    motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
               QStringLiteral("NVM125 1403000001"));
    show();
    startDay();
    struct Case {
        const char* what;
        QString engine, frame;
        // True picks a colour, which moves on to the document box, where a number is proposed.
        // False leaves that box empty, so the document number is the only thing missing.
        bool visitDocument;
        QString box;
    };
    // An engine number of blanks alone counts as missing.
    const QList<Case> cases = {
        {"no engine number", "  ", "1403000002", true, kIncomplete},
        {"no frame number", "7000002", "", true, kIncomplete},
        {"no document number", "7000002", "1403000002", false, kIncomplete},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c().Text7->clear(); // as a freshly opened window has it
        retype(c().Text2, k.engine);
        retype(c().Text3, k.frame);
        if (k.visitDocument)
            pick(c().Combo1, QStringLiteral("01"));
        prompter.answer(vbOK);
        ui::click(c().Command1);
        EXPECT_EQ(prompter.texts(), QStringList{k.box});
        prompter.clear();
    }
    // A product code the products table lacks, typed without Enter.
    retype(c().Text2, QStringLiteral("7000002"));
    retype(c().Text3, QStringLiteral("1403000002"));
    pick(c().Combo1, QStringLiteral("01"));
    // Setting the text directly skips the product check that Enter makes, so the save has to find
    // the unknown code itself.
    c().Text8->setEditText(QStringLiteral("9999      ناشناخته"));
    prompter.answer(vbOK);
    ui::click(c().Command1);
    EXPECT_EQ(prompter.texts(), QStringList{kBadProduct});
    // The one row is the motorcycle stored at the start: none of the four attempts wrote anything.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"1"}}));
}

TEST_F(ProductionEntry, EnterChecksLookNumbersUpAsTheSaveStoresThem)
{
    motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
               QStringLiteral("NVM125 1403000001"));
    motorcycle(QStringLiteral("2"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E70000025"),
               QStringLiteral("NVM125 14030000025"));
    const QString engineTaken = QStringLiteral("اين شماره موتور قبلا ثبت شده است");
    const QString engineRepeated = QStringLiteral("شماره موتور تکراري");
    const QString frameTaken = QStringLiteral("اين شماره بدنه قبلا ثبت شده است");
    struct Case {
        const char* what;
        // Points to a member of the controls, so one loop can drive either box.
        QLineEdit* Form3::Controls::*box;
        // An empty notice means that no box opens and the focus moves on. Otherwise the focus
        // stays where the number was typed.
        QString typed, notice, focusAfter;
    };
    // With the prefix added, 7000001 equals the stored VM125E7000001, and 7000002 is held in
    // VM125E70000025. The engine box has a separate notice for each; the frame box gives the same
    // one for both. As patterns, % and _ would match stored numbers, yet here they pass as new.
    const QList<Case> cases = {
        {"engine stored with its prefix", &Form3::Controls::Text2, "7000001", engineTaken, "Text2"},
        {"engine held in a stored one", &Form3::Controls::Text2, "7000002", engineRepeated, "Text2"},
        {"new engine", &Form3::Controls::Text2, " 7000003 ", {}, "Text3"},
        {"engine with a typed wildcard", &Form3::Controls::Text2, "%", {}, "Text3"},
        {"frame stored with prefix and blank", &Form3::Controls::Text3, "1403000001", frameTaken, "Text3"},
        {"frame held in a stored one", &Form3::Controls::Text3, "1403000002", frameTaken, "Text3"},
        {"new frame", &Form3::Controls::Text3, "1403000003", {}, "Combo1"},
        {"frame with a typed wildcard", &Form3::Controls::Text3, "_", {}, "Combo1"},
        // An empty box is looked up as its prefix alone, which every stored number holds.
        {"empty engine number", &Form3::Controls::Text2, "", engineRepeated, "Text2"},
        {"empty frame number", &Form3::Controls::Text3, "", frameTaken, "Text3"},
    };
    show();
    startDay();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.notice.isEmpty())
            prompter.answer(vbOK);
        // The closing carriage return is the Enter that starts the lookup. No case clicks save, so
        // the two stored rows stay the same throughout.
        retype(c().*k.box, k.typed + QStringLiteral("\r"));
        EXPECT_EQ(prompter.texts(), k.notice.isEmpty() ? QStringList{} : QStringList{k.notice});
        EXPECT_EQ(focusName(), k.focusAfter);
        prompter.clear();
    }
}

} // namespace
