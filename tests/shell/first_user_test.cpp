/*
 * Checks shell::ensureFirstUser(), which asks for a name and a password when there is no user,
 * writes the pair to password and password_, and returns true once a user exists. The tests script
 * the input boxes first, then compare the number of boxes shown and the rows of both tables. A
 * refused or failed entry has to leave both tables empty, so that the question can be asked again.
 */
#include "shell_fixture.h"

#include "shell/first_user.h"

using namespace shell_test;

namespace {

// A fresh data folder: no user at all.
class FirstStart : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        stores.sql().execute(QStringLiteral("delete from password"));
    }
    // Both tables are counted through the mdb connection, although SetUp empties password through
    // the sql one.
    int count(const QString& sql) { return stores.scalar(sql, &stores.mdb()).toInt(); }
};

} // namespace

TEST_F(FirstStart, AsksForTheFirstUserWritesBothUserTablesAndLetsThemSignIn)
{
    const QString name = QStringLiteral("مدير");
    // The quote and the blank must survive the writing. In the SQL text below the quote is
    // doubled, so o''k 1 there matches the stored o'k 1.
    const QString password = QStringLiteral("o'k 1");
    prompter.answerInput(name).answerInput(password);
    EXPECT_TRUE(shell::ensureFirstUser());
    ASSERT_EQ(prompter.boxes().size(), 2);
    EXPECT_EQ(prompter.boxes()[0].kind, ScriptedPrompter::Box::Input);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='مدير' and password='o''k 1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='مدير' and password='o''k 1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from user_Access")), 0) << "nothing denied";

    prompter.clear();
    EXPECT_TRUE(shell::ensureFirstUser()) << "a store with a user asks nothing";
    EXPECT_TRUE(prompter.boxes().isEmpty());

    // Signing in with the same pair shows that the rows are usable, not merely present.
    shell::MDIForm1* main = signIn(name, password);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(item(main, QStringLiteral("emkan"), 2)->isEnabled());
}

TEST_F(FirstStart, NoNameOrNoPasswordWritesNothing)
{
    // boxes is how many inputs appear before the attempt is given up: an empty or blank name ends
    // it at 1, and nullptr means that no password answer is queued.
    const struct { const char* name; const char* password; int boxes; } cases[] = {
        {"", nullptr, 1},   // cancelled at the name
        {"   ", nullptr, 1}, // a name of blanks is no name
        {"admin", "", 2},   // cancelled at the password
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.answerInput(QString::fromUtf8(c.name));
        if (c.password)
            prompter.answerInput(QString::fromUtf8(c.password));
        EXPECT_FALSE(shell::ensureFirstUser());
        EXPECT_EQ(prompter.boxes().size(), c.boxes);
        EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from password_")), 0);
        // Drops the boxes shown so far, so the next case counts from zero.
        prompter.clear();
    }
}

// The first user's copy refused after its main-store row was written (as a full disk would):
// the failure is told, the main-store row is taken back, and the next start asks again.
TEST_F(FirstStart, AFirstUserWhoseCopyFailsIsNotLeftHalfWritten)
{
    stores.refuseWrites(QStringLiteral("password_"), QStringLiteral("disk full"), {QStringLiteral("INSERT")},
                        &stores.mdb());
    // Two inputs and one answer for the failure box make three boxes, with the message at index 2.
    prompter.answerInput(QStringLiteral("admin")).answerInput(QStringLiteral("pw")).answer(1);
    EXPECT_FALSE(shell::ensureFirstUser());
    ASSERT_EQ(prompter.boxes().size(), 3);
    EXPECT_TRUE(prompter.boxes()[2].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_")), 0);

    stores.allowWrites(QStringLiteral("password_"), &stores.mdb());
    prompter.clear();
    // No third answer is queued, as the repeated attempt has no failure to tell.
    prompter.answerInput(QStringLiteral("admin")).answerInput(QStringLiteral("pw"));
    EXPECT_TRUE(shell::ensureFirstUser());
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='admin'")), 1);
}
