#include "support/server_door.h"
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include "masterdata/code_table.h"
#include "platform/data/session.h"
#include "platform/toolkit/prompter.h"
#include "shell/save_checks.h"

#include <QDir>

using velmar_test::OtherProgramWriting;
using velmar_test::WindowTest;
using masterdata::CodeTable;

namespace {

// The three code tables run one pattern over their own table.
struct Kind {
    const char* window;
    QString table, code, name, caption;
};
const QList<Kind> kinds = {
    {"Form7", QStringLiteral("color"), QStringLiteral("color_code"), QStringLiteral("color_name"),
     QStringLiteral("كدينگ رنگها")},
    {"Form8", QStringLiteral("design"), QStringLiteral("design_code"), QStringLiteral("Design_Name"),
     QStringLiteral("كدينگ طرحها")},
    {"Form9", QStringLiteral("rahvar"), QStringLiteral("rahvar_code"), QStringLiteral("rahvar_name"),
     QStringLiteral("كدينگ راهنمايي و رانندگي (راهور)")},
};

const QString changeQuestion = QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟");
const QString deleteQuestion = QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟");

class CodeTables : public WindowTest {
protected:
    struct Window {
        CodeTable* form;
        QComboBox* Text2;
        QLineEdit* Text1;
        QPushButton *Command1, *Command2, *Command3;
    };

    void add(const Kind& k, const QString& code, const QString& name)
    {
        stores.insert(k.table, {{k.code, code}, {k.name, name}});
    }

    Window show(const Kind& k)
    {
        auto& form = dynamic_cast<CodeTable&>(forms::get(QString::fromLatin1(k.window)));
        form.Show();
        ui::activate(&form);
        return {&form,
                ui::find<QComboBox>(&form, QStringLiteral("Text2")),
                ui::find<QLineEdit>(&form, QStringLiteral("Text1")),
                ui::find<QPushButton>(&form, QStringLiteral("Command1")),
                ui::find<QPushButton>(&form, QStringLiteral("Command2")),
                ui::find<QPushButton>(&form, QStringLiteral("Command3"))};
    }

    QList<QStringList> table(const Kind& k)
    {
        return rows(QStringLiteral("select %1, %2 from %3 order by rowid").arg(k.code, k.name, k.table));
    }
};

TEST_F(CodeTables, NewRowTypedInFullIsSavedAndListedInNameOrder)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.window);
        add(k, QStringLiteral("2"), QStringLiteral("مشكي"));
        add(k, QStringLiteral("1"), QStringLiteral("آبي"));
        Window w = show(k);
        EXPECT_EQ(w.form->Caption(), k.caption);
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
        EXPECT_TRUE(w.Text2->view()->isVisible()) << "the name list drops down when the window opens";
        EXPECT_EQ(items(w.Text2), (QStringList{QStringLiteral("آبي"), QStringLiteral("مشكي")}));

        // A new name: Enter empties the code box and goes there; a new code goes on to save.
        w.Text1->setText(QStringLiteral("old"));
        ui::type(QStringLiteral("  سفيد  \r"));
        EXPECT_EQ(w.Text1->text(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("Text1"));
        ui::type(QStringLiteral(" 07 \r"));
        EXPECT_EQ(focusName(), QStringLiteral("Command1"));
        ui::enter(); // Enter on the focused button saves

        // The code keeps its blanks, the name loses them; no question for a new code.
        EXPECT_EQ(table(k).last(), (QStringList{QStringLiteral(" 07 "), QStringLiteral("سفيد")}));
        EXPECT_TRUE(prompter.boxes().isEmpty());
        EXPECT_EQ(w.Text1->text(), QString());
        EXPECT_EQ(w.Text2->currentText(), QString());
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
        EXPECT_EQ(items(w.Text2),
                  (QStringList{QStringLiteral("آبي"), QStringLiteral("سفيد"), QStringLiteral("مشكي")}));
        closePopups();
    }
}

TEST_F(CodeTables, LookUpsFillTheOtherBoxAndMoveTheFocus)
{
    const Kind& k = kinds[0];
    add(k, QStringLiteral("5"), QStringLiteral("قرمز"));
    add(k, QStringLiteral("3"), QStringLiteral("قرمز")); // a shared name finds the first row
    add(k, QStringLiteral("O'1"), QStringLiteral("سرمه اي"));
    Window w = show(k);

    struct Case {
        const char* box;
        QString typed;
        QString code, name, focus;
    };
    const QList<Case> cases = {
        {"Text2", QStringLiteral("قرمز"), QStringLiteral("5"), QStringLiteral("قرمز"), QStringLiteral("Text2")},
        {"Text2", QStringLiteral(" قرمز "), QStringLiteral("5"), QStringLiteral(" قرمز "), QStringLiteral("Text2")},
        {"Text2", QStringLiteral("زرد"), QString(), QStringLiteral("زرد"), QStringLiteral("Text1")},
        {"Text1", QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("قرمز"), QStringLiteral("Text1")},
        {"Text1", QStringLiteral("O'1"), QStringLiteral("O'1"), QStringLiteral("سرمه اي"), QStringLiteral("Text1")},
        // A code is looked up as typed: with a blank it is another code; the name stays.
        {"Text1", QStringLiteral(" 3"), QStringLiteral(" 3"), QStringLiteral("typed"), QStringLiteral("Command1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QWidget* box = ui::find<QWidget>(w.form, QString::fromLatin1(c.box));
        w.Text1->setText(box == w.Text1 ? QString() : QStringLiteral("typed"));
        w.Text2->setEditText(box == w.Text2 ? QString() : QStringLiteral("typed"));
        closePopups();
        ui::type(box, c.typed + u'\r');
        EXPECT_EQ(w.Text1->text(), c.code);
        EXPECT_EQ(w.Text2->currentText(), c.name);
        EXPECT_EQ(focusName(), c.focus);
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(CodeTables, SavingAnExistingCodeAsksAndNoChangesNothing)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.window);
        add(k, QStringLiteral("4"), QStringLiteral("سبز"));
        add(k, QStringLiteral("4"), QStringLiteral("سبز روشن"));
        Window w = show(k);

        typeInto(w.Text1, QStringLiteral("4\r"));
        EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز"));
        closePopups();
        w.Text2->setEditText(QStringLiteral("سبز يشمي "));

        prompter.answer(platform::toolkit::vbNo);
        ui::click(w.Command1);
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, changeQuestion);
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("تغيير در اطلاعات"));
        EXPECT_EQ(prompter.boxes()[0].flags, 260);
        EXPECT_EQ(table(k), (QList<QStringList>{{QStringLiteral("4"), QStringLiteral("سبز")},
                                                {QStringLiteral("4"), QStringLiteral("سبز روشن")}}));
        EXPECT_EQ(w.Text1->text(), QStringLiteral("4"));
        EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز يشمي "));

        // Yes overwrites only the first row of the code.
        prompter.answer(platform::toolkit::vbYes);
        ui::click(w.Command1);
        EXPECT_EQ(table(k), (QList<QStringList>{{QStringLiteral("4"), QStringLiteral("سبز يشمي")},
                                                {QStringLiteral("4"), QStringLiteral("سبز روشن")}}));
        EXPECT_EQ(items(w.Text2), (QStringList{QStringLiteral("سبز روشن"), QStringLiteral("سبز يشمي")}));
        EXPECT_EQ(w.Text1->text(), QString());
        prompter.clear();
        closePopups();
    }
}

// The change question is about the row the save found. Deleted elsewhere while the question is
// open, it is not written again: the save says so and keeps the boxes.
TEST_F(CodeTables, ARowDeletedElsewhereWhileTheQuestionIsOpenIsNotWritten)
{
    const Kind& k = kinds[0];
    add(k, QStringLiteral("4"), QStringLiteral("سبز"));
    Window w = show(k);
    typeInto(w.Text1, QStringLiteral("4\r"));
    closePopups();
    w.Text2->setEditText(QStringLiteral("سبز يشمي"));

    prompter.answer(platform::toolkit::vbYes, [&] {
        velmar_test::anotherWorkstation(QStringLiteral("delete from %1").arg(k.table));
    });
    prompter.answer(platform::toolkit::vbOK);
    ui::click(w.Command1);
    ASSERT_EQ(prompter.boxes().size(), 2);
    EXPECT_EQ(prompter.boxes()[1].text, shell::kChangedMeanwhile);
    EXPECT_TRUE(table(k).isEmpty());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("4"));
    EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز يشمي"));
}

// Another program holds the store longer than the save waits: the clerk reads a Persian notice,
// not the database's English, and keeps what was typed.
TEST_F(CodeTables, ASaveWhileAnotherProgramHoldsTheStoreSaysSoInPersianAndKeepsTheBoxes)
{
    const Kind& k = kinds[0];
    Window w = show(k);
    closePopups();
    w.Text2->setEditText(QStringLiteral("سبز"));
    w.Text1->setText(QStringLiteral("77"));

    {
        OtherProgramWriting other(stores);
        prompter.answer(platform::toolkit::vbOK);
        ui::click(w.Command1);
    }

    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].text, platform::data::kStoreBusyText);
    EXPECT_EQ(prompter.boxes()[0].flags, 0);
    EXPECT_TRUE(table(k).isEmpty());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("77"));
    EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز"));
}

// The server's own refusals of a save and of the look-up before it (a statement past the time
// the office allows, a table another workstation holds past the lock wait) reach the clerk in
// Persian, the server's words after; nothing is written and the boxes keep what was typed.
TEST_F(CodeTables, TheServersRefusalsOfASaveAreToldInPersianAndKeepTheBoxes)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    const Kind& k = kinds[0];
    const struct {
        const char* what;
        const char* held; // what another workstation holds on the table
        const char* limit; // the office's limit on this workstation
        const QString& sentence;
        const char* words;
    } cases[] = {
        {"the write past its time", "SHARE", "statement_timeout", platform::data::kServerTimeoutText,
         "statement timeout"},
        {"the look-up past its time", "ACCESS EXCLUSIVE", "statement_timeout", platform::data::kServerTimeoutText,
         "statement timeout"},
        {"the look-up past the lock wait", "ACCESS EXCLUSIVE", "lock_timeout", platform::data::kStoreBusyText,
         "lock timeout"},
        // The save's own wait for the store's write lock is the program's; the office's wait
        // holds again for the write.
        {"the write past the lock wait", "SHARE", "lock_timeout", platform::data::kStoreBusyText, "lock timeout"},
    };
    Window w = show(k);
    platform::data::ServerSession* program = platform::data::detail::serverSessionOf(shell::Sql_Conn().session().get());
    ASSERT_NE(program, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(w.Text2, QStringLiteral("سبز"));
        typeInto(w.Text1, QStringLiteral("77"));
        // A statement's end bounded whatever the limit tried, so a wait it does not end is told too.
        program->exec(QStringLiteral("SET statement_timeout = '5s'"));
        program->exec(QStringLiteral("SET %1 = '200ms'").arg(QLatin1String(c.limit)));
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        {
            platform::data::ServerSession other(platform::data::serverConnection(), platform::data::Store::Main);
            velmar_test::beginHeld(other);
            other.exec(QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(k.table, QLatin1String(c.held)));
            ui::click(w.Command1);
        }
        program->exec(QStringLiteral("RESET %1").arg(QLatin1String(c.limit)));
        program->exec(QStringLiteral("RESET statement_timeout"));
        ASSERT_EQ(prompter.boxes().size(), 1);
        const QString told = prompter.boxes()[0].text;
        EXPECT_TRUE(told.startsWith(c.sentence + u'\n')) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.words))) << told.toStdString();
        EXPECT_TRUE(table(k).isEmpty());
        EXPECT_EQ(w.Text1->text(), QStringLiteral("77"));
        EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز"));
        closePopups();
        w.Text1->clear();
        w.Text2->setEditText(QString());
    }
}

// The server stops answering in the middle of a save, its connections left open (a switch or
// the server's machine died): the clerk is told within the program's bound, the save is not
// taken as done and keeps the boxes, and once the server answers again the next save connects
// anew and is stored.
TEST_F(CodeTables, ASaveOnAServerThatStopsAnsweringIsToldAndTheNextSaveConnectsAgain)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    const Kind& k = kinds[0];
    velmar_test::ServerDoor door(velmar_test::testServer());
    velmar_test::ShortSilence limit;
    const QString server = platform::data::serverConnection();
    platform::data::setServerConnection(door.through(server));
    shell::Sql_Conn().Close();
    shell::Sql_Conn().Open();
    Window w = show(k);

    typeInto(w.Text2, QStringLiteral("سبز"));
    typeInto(w.Text1, QStringLiteral("77"));
    door.holdAt("INSERT INTO " + k.table.toUtf8());
    prompter.answer(platform::toolkit::vbOK);
    ui::click(w.Command1);
    EXPECT_TRUE(door.holding()) << "the save's write went past the door";
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].text, platform::data::kServerSilentText);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("77"));
    EXPECT_EQ(w.Text2->currentText(), QStringLiteral("سبز"));

    door.release();
    EXPECT_TRUE(table(k).isEmpty());
    prompter.clear();
    ui::click(w.Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(table(k), (QList<QStringList>{{QStringLiteral("77"), QStringLiteral("سبز")}}));
    platform::data::setServerConnection(server);
}

TEST_F(CodeTables, DeleteAsksFirstAndRemovesOnlyTheFirstRowOfTheCode)
{
    const Kind& k = kinds[1];
    struct Case {
        QString code;
        int answer;
        QList<QStringList> left;
    };
    const QList<QStringList> all = {{QStringLiteral("8"), QStringLiteral("اسپرت")},
                                    {QStringLiteral("8"), QStringLiteral("كلاسيك")},
                                    {QStringLiteral("9"), QStringLiteral("شهري")}};
    const QList<Case> cases = {
        {QStringLiteral("8"), platform::toolkit::vbYes, {all[1], all[2]}},
        {QStringLiteral("8"), platform::toolkit::vbNo, all},
        {QStringLiteral("77"), platform::toolkit::vbYes, all}, // no such code: nothing, and no word
        {QString(), platform::toolkit::vbYes, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        stores.sql().execute(QStringLiteral("delete from design"));
        for (const QStringList& row : all)
            add(k, row[0], row[1]);
        Window w = show(k);
        w.Text1->setText(c.code);
        w.Text2->setEditText(QStringLiteral("typed"));
        prompter.answer(c.answer);
        ui::click(w.Command2);
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, deleteQuestion);
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("حذف اطلاعات"));
        EXPECT_EQ(prompter.boxes()[0].flags, 260);
        EXPECT_EQ(table(k), c.left);
        const bool yes = c.answer == platform::toolkit::vbYes;
        EXPECT_EQ(w.Text1->text(), yes ? QString() : c.code);
        EXPECT_EQ(w.Text2->currentText(), yes ? QString() : QStringLiteral("typed"));
        QStringList names;
        for (const QStringList& row : rows(QStringLiteral("select design_name from design order by design_name")))
            names << row[0];
        if (yes)
            EXPECT_EQ(items(w.Text2), names);
        prompter.clear();
        closePopups();
        w.form->Unload();
    }
}

// Typed text is data, never SQL; a save writes no row without a code; a failed look-up or
// write is told and keeps what was typed.
TEST_F(CodeTables, SaveKeepsTypedDataWhenItCannotBeWritten)
{
    const Kind& k = kinds[2];
    add(k, QStringLiteral("1"), QStringLiteral("راهور تهران"));
    Window w = show(k);

    // A quote in the name and the code is saved as typed and found again.
    typeInto(w.Text2, QStringLiteral("راهور 'شرق'\r"));
    typeInto(w.Text1, QStringLiteral("O'2\r"));
    ui::enter();
    EXPECT_EQ(table(k).last(), (QStringList{QStringLiteral("O'2"), QStringLiteral("راهور 'شرق'")}));
    typeInto(w.Text2, QStringLiteral("راهور 'شرق'\r"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("O'2"));

    struct Case {
        const char* what;
        QString code;
        std::function<void()> breakStore;
        QString notice; // empty: the store's message, whatever it is
    };
    const QList<Case> cases = {
        {"empty code", QString(), [] {}, QStringLiteral("اطلاعات ناقص است")},
        {"blank code", QStringLiteral("   "), [] {}, QStringLiteral("اطلاعات ناقص است")},
        {"write refused", QStringLiteral("3"), [&] { refuseWrites(k.table); }, QString()},
        {"look-up fails", QStringLiteral("1"),
         [&] { stores.changeMake(QStringLiteral("alter table rahvar rename to rahvar_gone")); }, QString()},
    };
    const QList<QStringList> before = table(k);
    const QStringList listed = items(w.Text2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakStore();
        closePopups();
        w.Text1->setText(c.code);
        w.Text2->setEditText(QStringLiteral("راهور غرب"));
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        ui::click(w.Command1);
        ASSERT_EQ(prompter.boxes().size(), 1) << "one notice, no question";
        EXPECT_EQ(prompter.boxes()[0].flags, 0);
        if (!c.notice.isEmpty())
            EXPECT_EQ(prompter.boxes()[0].text, c.notice);
        else
            EXPECT_NE(prompter.boxes()[0].text, changeQuestion);
        EXPECT_EQ(w.Text1->text(), c.code);
        EXPECT_EQ(w.Text2->currentText(), QStringLiteral("راهور غرب"));
        EXPECT_EQ(items(w.Text2), listed);
    }
    stores.changeMake(QStringLiteral("alter table rahvar_gone rename to rahvar"));
    EXPECT_EQ(table(k), before);
}

TEST_F(CodeTables, EscAndExitCloseWithoutAQuestionAndTheNextOpeningStartsAfresh)
{
    const Kind& k = kinds[0];
    add(k, QStringLiteral("1"), QStringLiteral("آبي"));
    Window w = show(k);
    for (const char* name : {"Text1", "Text2", "Command2"}) {
        SCOPED_TRACE(name);
        closePopups();
        w.Text1->setText(QStringLiteral("9"));
        ui::find<QWidget>(w.form, QString::fromLatin1(name))->setFocus();
        ui::esc(); // to whatever has the focus: an open list too
        EXPECT_FALSE(w.form->isLoaded());
        add(k, QStringLiteral("2"), QStringLiteral("زرد %1").arg(QLatin1String(name)));
        w = show(k);
        EXPECT_EQ(w.Text1->text(), QString());
        EXPECT_EQ(w.Text2->count(), rows(QStringLiteral("select * from color")).size());
    }
    closePopups();
    ui::click(w.Command3);
    EXPECT_FALSE(w.form->isLoaded());
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

} // namespace
