// The user administration window on stores that refuse or fail: nothing half-written, no user half there.
#include "user_admin_fixture.h"

#include "platform/data/store_failure.h"
#include "shell/startup.h"
#include "support/failing_disk.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <tuple>

using namespace user_admin_test;

namespace {

// A write the store refuses is reported once and never followed by the success steps; the
// create step is undone as a whole.
TEST_F(UserAdmin, RefusedWritesAreReportedAndUndone)
{
    open();
    create(QStringLiteral("ali"), QStringLiteral("old"));
    stores.refuseWrites(QStringLiteral("password"), QStringLiteral("password locked"), {QStringLiteral("UPDATE")});
    stores.refuseWrites(QStringLiteral("user_Access"), QStringLiteral("rights locked"), {QStringLiteral("INSERT")});

    prompter.answer(tk::vbOK);
    create(QStringLiteral("reza"), QStringLiteral("r1"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("rights locked")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where username='reza'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='reza'"), &stores.mdb()), 0);
    EXPECT_EQ(ctl<QLineEdit>("Text1")->text(), QStringLiteral("reza"));
    EXPECT_EQ(ctl<QLineEdit>("Text2")->text(), QStringLiteral("r1"));

    prompter.clear();
    ctl<QLineEdit>("Text1")->setText(QStringLiteral("ali"));
    ui::click(ctl<QPushButton>("Command4"));
    prompter.answer(tk::vbOK);
    ui::type(ctl<QLineEdit>("Text3"), QStringLiteral("old\rnew\rnew\r"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("password locked")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password where password='old'")), 1);
}

// The main store's part of a user and its side-store copy are two commits. A failure between
// them (here the copy refused, as a full disk would) and a crash between them (the rows a
// stopped program leaves, in either order) end, after the next start, in a whole user or none.
TEST_F(UserAdmin, AUserIsWholeOrAbsentAfterTheNextStart)
{
    auto whole = [&](const QString& name) {
        const QString who = QStringLiteral(" where username='%1'").arg(name);
        const int main = count(QStringLiteral("select count(*) from password") + who);
        const int copy = count(QStringLiteral("select count(*) from password_") + who, &stores.mdb());
        const int rights = count(QStringLiteral("select count(*) from user_access") + who);
        return std::tuple{main, copy, rights > 0};
    };
    open();
    stores.refuseWrites(QStringLiteral("password_"), QStringLiteral("disk full"), {QStringLiteral("INSERT")},
                        &stores.mdb());
    prompter.answer(tk::vbOK);
    create(QStringLiteral("reza"), QStringLiteral("r1"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(whole(QStringLiteral("reza")), std::tuple(0, 0, false)) << "the main store's part is undone";
    EXPECT_EQ(ctl<QLineEdit>("Text2")->text(), QStringLiteral("r1"));
    stores.allowWrites(QStringLiteral("password_"), &stores.mdb());

    // What a crash between the two commits leaves behind.
    stores.mdb().execute(QStringLiteral("insert into password_ (username, password) values ('copyonly', 'c')"));
    stores.sql().execute(QStringLiteral("insert into password (username, password) values ('mainonly', 'm')"));
    stores.sql().execute(QStringLiteral("insert into user_access (username, mnusubname, mnuindex, show_hide) "
                                        "values ('mainonly', 'mnuinfo', 1, 0)"));
    shell::StartOptions next;
    next.dataFolder = stores.folder();
    ASSERT_TRUE(shell::prepareData(next).isEmpty());
    EXPECT_EQ(whole(QStringLiteral("copyonly")), std::tuple(0, 0, false));
    EXPECT_EQ(whole(QStringLiteral("mainonly")), std::tuple(1, 1, true));
    EXPECT_EQ(count(QStringLiteral("select count(*) from password_ where username='mainonly' and password='m'"),
                    &stores.mdb()),
              1);

    // The same start leaves whole users as they are.
    prompter.clear();
    create(QStringLiteral("sara"), QStringLiteral("s1"));
    ASSERT_TRUE(shell::prepareData(next).isEmpty());
    EXPECT_EQ(whole(QStringLiteral("sara")), std::tuple(1, 1, true));
}

// However the second store fails the new user, a full disk refusing the first store's undo as
// well, nothing of the user stays in either store, and a full disk, or the copy refused by a rule
// of the data, is told in Persian before the store's own words.
TEST_F(UserAdmin, ANewUserIsMadeInBothStoresOrInNeither)
{
    using velmar_test::FailingDisk;
    const QString sidePath = platform::data::storePath(platform::data::Store::Side, stores.folder());
    const QString fullDisk = platform::data::kStoreDiskFullText + QStringLiteral("\ndatabase or disk is full");
    const struct {
        const char* how;
        bool filesOnly;
        bool copyRefused; // the side store refuses the copy as a trigger would
        QString diskOf;   // the files under this path are full
        QString told;     // the box
    } cases[] = {
        {"the copy refused", false, true, {}, platform::data::kStoreConstraintText + QStringLiteral("\ndisk full")},
        {"the side store's disk full", true, false, sidePath, fullDisk},
        {"the whole disk full", true, false, stores.folder(), fullDisk},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        if (k.filesOnly && stores.onServer())
            continue;
        const QString name = QStringLiteral("user%1").arg(++n);
        std::optional<FailingDisk> disk;
        if (!k.diskOf.isEmpty())
            disk.emplace(k.diskOf); // before the window opens its connections
        open();
        for (const char* table : {"password", "user_Access"})
            stores.refuseWrites(QString::fromLatin1(table), QStringLiteral("disk full"), {QStringLiteral("DELETE")});
        if (k.copyRefused)
            stores.refuseWrites(QStringLiteral("password_"), QStringLiteral("disk full"), {QStringLiteral("INSERT")},
                                &stores.mdb());
        if (disk)
            disk->set(FailingDisk::Fault::Full);
        prompter.clear();
        prompter.answer(tk::vbOK);
        create(name, QStringLiteral("p1"));
        if (disk)
            disk->set(FailingDisk::Fault::None);
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, k.told);
        const QString who = QStringLiteral(" where username='%1'").arg(name);
        EXPECT_EQ(count(QStringLiteral("select count(*) from password") + who), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from user_access") + who), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from password_") + who, &stores.mdb()), 0);
        EXPECT_EQ(ctl<QLineEdit>("Text2")->text(), QStringLiteral("p1"));
        for (const char* table : {"password", "user_Access"})
            stores.allowWrites(QString::fromLatin1(table));
        stores.allowWrites(QStringLiteral("password_"), &stores.mdb());
        forms::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A side store that cannot be opened: every list comes up empty and nothing breaks. Its failure
// is told at the opening and again at each action after it, which reads the lists again.
TEST_F(UserAdmin, UnreadableSideStoreShowsNoRows)
{
    stores.mdb().Close();
    if (stores.onServer()) {
        stores.server()->exec(QStringLiteral("DROP SCHEMA reror_varek CASCADE")); // nothing of it to read
    } else {
        QFile side(platform::data::storePath(platform::data::Store::Side, stores.folder()));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
        side.write("not a database at all");
        side.close();
    }

    for (int i = 0; i < 5; ++i)
        prompter.answer(tk::vbOK);
    open();
    EXPECT_EQ(grid1()->Rows(), 1);
    EXPECT_EQ(grid2()->Rows(), 1);
    ui::click(ctl<QPushButton>("Command6"));
    EXPECT_EQ(ctl<QTableView>("DBGrid1")->model()->rowCount(), 0);
    ui::click(ctl<QPushButton>("Command7"));
    EXPECT_EQ(ctl<QListWidget>("List1")->count(), 0);
    ui::enter(grid1());
    ui::click(ctl<QPushButton>("Command1"));
    EXPECT_EQ(prompter.boxes().size(), 5);
    EXPECT_EQ(prompter.pending(), 0);

    prompter.clear();
    prompter.answer(tk::vbOK);
    prompter.answer(tk::vbOK);
    create(QStringLiteral("ali"), QStringLiteral("p1"));
    // The name's Enter and the create each tell the store's own message; no success steps.
    EXPECT_EQ(prompter.boxes().size(), 2);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from password")), 0);
    EXPECT_TRUE(form->isLoaded());
}

} // namespace
