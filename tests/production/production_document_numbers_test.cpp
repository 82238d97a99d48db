// The daily production window's document number: what it proposes and that a save never writes over a stored row.
#include "production_entry_fixture.h"
#include "support/server_texts_record.h"

#include "platform/data/backend.h"
#include "shell/module1.h"
#include "support/waits.h"

#include <QProcess>

using namespace production_test;

namespace {

// The proposal counts only rows dated after 1387; a row under the proposed number that it does
// not count is never replaced: the save takes the next free number.
TEST_F(ProductionEntry, AProposedNumberNeverReplacesAStoredRow)
{
    show();
    for (const char* date : {"1386/05/01", "", "0403/01/10"}) {
        SCOPED_TRACE(date);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        motorcycle(QStringLiteral("1"), QStringLiteral("1403/01/10"), QStringLiteral("VM125E7000001"),
                   QStringLiteral("NVM125 1403000001"));
        motorcycle(QStringLiteral("2"), QString::fromLatin1(date), QStringLiteral("VM125E6000002"),
                   QStringLiteral("NVM125 1386000002"));
        motorcycle(QStringLiteral("3"), QString::fromLatin1(date), QStringLiteral("VM125E6000003"),
                   QStringLiteral("NVM125 1386000003"));
        startDay(QStringLiteral("14030120"), QStringLiteral("1101"));
        motorcycleNumbers(QStringLiteral("7000004"), QStringLiteral("1403000004"));
        ASSERT_EQ(c().Text7->text(), QStringLiteral("2"));
        ui::click(c().Command1);

        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")),
                  (QList<QStringList>{{"1", "VM125E7000001"}, {"2", "VM125E6000002"}, {"3", "VM125E6000003"},
                                      {"4", "VM125E7000004"}}));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("4"));
        prompter.clear();
    }
}

TEST_F(ProductionEntry, ProposesTheNextWholeDocumentNumber)
{
    struct Case {
        const char* what;
        QList<QStringList> stored; // doc, date
        QString proposal;
    };
    const QList<Case> cases = {
        {"an empty register", {}, "1"},
        {"only rows of 1387 and before", {{"900", "1387/12/29"}, {"901", "1380/01/01"}}, "1"},
        {"the largest after 1387", {{"900", "1387/12/29"}, {"41", "1388/01/01"}, {"12", "1403/05/01"}}, "42"},
        {"a number that is no whole number", {{"41", "1403/01/01"}, {"A-77", "1403/01/02"}}, "42"},
    };
    show();
    startDay();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        for (const QStringList& s : k.stored)
            motorcycle(s[0], s[1], QStringLiteral("E") + s[0], QStringLiteral("F ") + s[0]);
        if (!stores.onServer()) { // only the files' whole-number column can hold a text
            const velmar_test::FilesOnlyStatements filesOnly;
            stores.sql().execute(QStringLiteral("UPDATE daily_make SET DocInt = ?1 WHERE doc_no = 'A-77'"), {QStringLiteral("A-77")});
        }
        pick(c().Combo1, QStringLiteral("01"));
        EXPECT_EQ(c().Text7->text(), k.proposal);
    }
    // A design the table lacks proposes nothing and sends the user back.
    c().Combo2->setEditText(QStringLiteral("99     ناشناخته"));
    prompter.answer(vbOK);
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("كد سيستم غير معتبر ميباشد")});
    EXPECT_EQ(focusName(), QStringLiteral("Text5"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42"));
}

TEST_F(ProductionEntry, TheProposedNumberIsTakenAgainWhenTheRowIsWritten)
{
    // Another office saves number 42 while this window still shows it: this motorcycle takes
    // 43, and the other office's row is checked against like any other.
    struct Case {
        const char* what;
        QString othersEngine;
        QStringList boxes;
    };
    const QList<Case> cases = {
        {"with another engine number", "VM150E7000100", {}},
        {"with the engine number typed here", "VM125E7000042", {kAskEngine + "1102", kAskSimilarEngine + "1102"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stores.sql().execute(QStringLiteral("DELETE FROM daily_make"));
        ASSERT_NO_FATAL_FAILURE(proposing42());
        motorcycle(QStringLiteral("42"), QStringLiteral("1403/01/20"), k.othersEngine, QStringLiteral("NVM150 1403000100"),
                   {{"pro_code", "1102"}});
        for (int i = 0; i < k.boxes.size(); ++i)
            prompter.answer(vbYes);
        ui::click(c().Command1);

        EXPECT_EQ(prompter.texts(), k.boxes);
        EXPECT_EQ(register_(QStringLiteral("doc_no, DocInt, motor_No")),
                  (QList<QStringList>{{"41", "41", "VM125E7000041"}, {"42", "42", k.othersEngine}, {"43", "43", "VM125E7000042"}}));
        EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
        prompter.clear();
        w().Unload();
    }
}

// Another program on the same folder saves the proposed number between the proposal and the
// Enter that accepts it: the proposal moves on to the next free number and nothing is said.
TEST_F(ProductionEntry, AProposalAnotherProgramTookMovesOnWithoutAWord)
{
    ASSERT_NO_FATAL_FAILURE(proposing42());

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_SERVER"), platform::data::serverConnection());
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(VELMAR_STORE_WRITER),
                {stores.folder(), QStringLiteral("SQL"),
                 QStringLiteral("INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No) "
                                "VALUES ('42', 42, '1403/01/20', '1102', 'VM150E7000100', 'NVM150 1403000100')")});
    ASSERT_TRUE(velmar_test::finished(other));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();

    ui::enter(c().Text7);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
    EXPECT_EQ(focusName(), QStringLiteral("Text6"));
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")),
              (QList<QStringList>{{"41", "VM125E7000041"}, {"42", "VM150E7000100"}, {"43", "VM125E7000042"}}));
}

// The store away while the next motorcycle is typed: the document box cannot propose, and the
// number of the motorcycle just saved must not stay there as if typed, or the save made once the
// store is back would write over that motorcycle. The number is proposed at the save instead.
TEST_F(ProductionEntry, ANumberThatCouldNotBeProposedLeavesTheLastSavedMotorcycleAlone)
{
    show();
    startDay();
    motorcycleNumbers(QStringLiteral("7000001"), QStringLiteral("1403000001"));
    ui::click(c().Command1);
    ASSERT_EQ(c().Text7->text(), QStringLiteral("1"));
    retype(c().Text2, QStringLiteral("7000002"));
    retype(c().Text3, QStringLiteral("1403000002"));
    shell::Sql_Conn().Close();
    prompter.answer(vbOK); // the design that could not be looked up is told as such
    pick(c().Combo1, QStringLiteral("01"));
    shell::Sql_Conn().Open();
    // The save first shows the number proposed at last; the next one saves it.
    ui::click(c().Command1);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_NE(prompter.texts()[0], production::texts::kBadDesign);
    EXPECT_EQ(c().Text7->text(), QStringLiteral("2"));
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")), (QList<QStringList>{{"1", "VM125E7000001"}}));
    ui::click(c().Command1);
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No")),
              (QList<QStringList>{{"1", "VM125E7000001"}, {"2", "VM125E7000002"}}));
}

} // namespace
