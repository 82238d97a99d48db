// The buyer window refusing: unknown dealers and documents, bad input, a row gone meanwhile, a server away, a refused write.
#include "buyer_fixture.h"

#include "platform/data/connection.h"
#include "shell/save_checks.h"

using namespace buyers_test;

namespace {

// Refused look-ups, a save without a look-up, a ticked step without its date: a notice, nothing stored.
// The dealer is asked until a known code or an empty answer is given.
TEST_F(Buyers, AsksForTheDealerUntilKnown)
{
    prompter.answerInput("9999").answer(vbOK).answerInput("0205");
    Form18& w = open<Form18>();
    EXPECT_EQ(prompter.texts().value(1), "چنيني نماينده اي تعريف نشده است");
    EXPECT_EQ(w.Kandid_Choice, "0205");
    EXPECT_EQ(c().Label22->text(), "0205  نمايندگي شيراز");
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(Buyers, NothingIsStoredForBadInput)
{
    prompter.answerInput("0101");
    open<Form18>();
    EXPECT_EQ(c().Label22->text(), "0101  نمايندگي تهران");

    // Another dealer's motorcycle: both notices, and the save that follows writes nothing.
    prompter.answer(vbOK).answer(vbOK);
    retype(c().txtDoc_No, "4\r");
    EXPECT_EQ(prompter.texts().mid(prompter.texts().size() - 2), (QStringList{kOtherDealerDoc, kNoSuchDoc}));
    retype(c().txtBuy_Name, "X");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);

    // A found motorcycle, but the document changed after the look-up.
    retype(c().txtDoc_No, "1\r");
    retype(c().txtDoc_No, "2");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);

    // A ticked step whose date is empty, and a date typed in part.
    retype(c().txtDoc_No, "1\r");
    c().stepCheck[3]->setChecked(true);
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);
    c().stepCheck[3]->setChecked(false);
    retype(c().Mask11, "1403");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().last(), kIncomplete);

    EXPECT_EQ(rows("SELECT count(*) FROM buy"), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(plate("1"), (QStringList{"321", "ايران 11", "<null>", "<null>", "<null>", "0"}));

    // Quotes in every box reach the store as text.
    retype(c().Mask11, "");
    for (QLineEdit* box : {c().txtBuy_Name, c().txtBuy_Father, c().txtBuy_Address, c().Text5, c().Text4})
        retype(box, "O'Neil");
    ui::click(c().cmdOK);
    EXPECT_EQ(rows("SELECT Buy_Name, Buy_Father, Buy_Address FROM buy WHERE doc_no='1'"),
              (QList<QStringList>{{"O'Neil", "O'Neil", "O'Neil"}}));
    EXPECT_EQ(plate("1").mid(2, 3), (QStringList{"O'Neil", kEmptyDate, "O'Neil"}));
    EXPECT_EQ(prompter.pending(), 0);
}

// The overwrite question was answered on the buyer row as it stood: a row another office removed
// before the Yes is not written back. The clerk is told, nothing is stored, the boxes stay.
TEST_F(Buyers, ABuyerRemovedWhileTheQuestionIsOpenIsNotWrittenBack)
{
    stores.insert("buy", {{"doc_no", "1"}, {"Buy_Name", "Ali"}});
    show();
    retype(c().txtDoc_No, "1\r");
    retype(c().txtBuy_Name, "Sara");
    prompter.answer(vbYes, [] {
        velmar_test::anotherWorkstation(QStringLiteral("DELETE FROM buy"));
    });
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.texts().mid(1), (QStringList{kAskChange, shell::kChangedMeanwhile}));
    EXPECT_EQ(rows("SELECT count(*) FROM buy"), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(c().txtDoc_No->text(), "1");
    EXPECT_EQ(c().txtBuy_Name->text(), "Sara");
}

// A look-up the server cannot answer (it restarts) is told in the server's words, once, and never
// as "no such document"; the same look-up once the server is back shows the motorcycle and its
// buyer. By document, engine and plate.
TEST_F(Buyers, ALookUpTheServerCannotAnswerIsToldAsItsFailureNotAsNoSuchDocument)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    stores.insert("buy", {{"doc_no", "3"}, {"Buy_Name", "Old"}});
    show();
    struct Case {
        const char* key;
        QWidget* box;
        const char* typed;
    };
    const Case cases[] = {{"document", c().txtDoc_No, "3\r"}, {"engine", c().txtMotor_No, "E3\r"},
                          {"plate", c().txtPelak, "555\r"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        prompter.clear();
        {
            velmar_test::ServerRestarting restart(*stores.server());
            prompter.answer(vbOK);
            retype(k.box, QString::fromUtf8(k.typed));
        }
        ASSERT_EQ(prompter.boxes().size(), 1) << prompter.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter.texts()[0].startsWith(platform::data::kServerStoppingText + u'\n'))
            << prompter.texts()[0].toStdString();
        EXPECT_EQ(c().txtBuy_Name->text(), "");

        prompter.clear();
        retype(k.box, QString::fromUtf8(k.typed));
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(c().txtCover_NO->text(), "F3");
        EXPECT_EQ(c().txtBuy_Name->text(), "Old");
    }
}

// The four tables are written together or not at all.
TEST_F(Buyers, RefusedWriteStoresNothing)
{
    show();
    retype(c().txtDoc_No, "1\r");
    retype(c().txtBuy_Name, "Ali");
    refuseWrites("bime");
    prompter.answer(vbOK);
    ui::click(c().cmdOK);
    EXPECT_TRUE(prompter.texts().last().contains("write-protected"));
    EXPECT_EQ(rows("SELECT count(*) FROM buy"), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(plate("1").value(2), "<null>");
    EXPECT_EQ(c().txtBuy_Name->text(), "Ali");
}

} // namespace
