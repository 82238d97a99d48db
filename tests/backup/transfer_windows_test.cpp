// The transfer windows: the file made at the sending site and received, merged and filed away at another.
#include "transfer_fixture.h"

#include "backup/transfer_windows.h"
#include "platform/toolkit/masked_box.h"
#include "support/run_day.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace backup_test;
namespace data = platform::data;
namespace tk = platform::toolkit;

namespace {

// Box texts the tests look for. ready, notMade and notMerged are matched as the start of a box, so
// more text, such as the cause of a failure, may follow them; mergeQuestion has to match whole.
const QString ready = QStringLiteral("فايل آماده ميباشد.");
const QString notMade = QStringLiteral("فايل انتقالي ساخته نشد");
const QString notMerged = QStringLiteral("فايل در سيستم ثبت نشد و اطلاعات سيستم تغييري نكرد");
const QString mergeQuestion = QStringLiteral("آيا اطلاعات جديد در سيستم ثبت شود");

// Plays the sending site: each test starts with stores filled by fillSendingSite and makes files
// by driving Form23 with keys, as a user would.
class Transfer : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        fillSendingSite(stores.sql());
    }

    // Opens the creation window afresh, types the dates, Enter to the button and Enter on it.
    void makeFile(const QString& from, const QString& to, const QString& expectedBox = ready)
    {
        // A window left loaded by an earlier call is closed by its own Command2 button, so a test
        // can make several files in a row and each begins with focus on Mask1.
        if (auto* w = forms::peek<backup::Form23>(); w && w->isLoaded())
            ui::click(ui::find<QPushButton>(w, QStringLiteral("Command2")));
        auto& w = open<backup::Form23>();
        auto* mask1 = ui::find<tk::MaskedBox>(&w, QStringLiteral("Mask1"));
        EXPECT_EQ(ui::focused(), mask1);
        // Queued before any key is sent, because the closing box comes up while the last Enter is
        // still being handled and needs its answer then.
        prompter.answer(tk::vbOK);
        // An empty date sends just the Enter, which moves on and leaves that end of the range
        // open.
        ui::type(from + QStringLiteral("\r"));
        EXPECT_EQ(ui::focused(), ui::find<QWidget>(&w, QStringLiteral("Mask2")));
        ui::type(to + QStringLiteral("\r"));
        EXPECT_EQ(ui::focused(), ui::find<QWidget>(&w, QStringLiteral("Command1")));
        ui::type(QStringLiteral("\r"));
        // ASSERT guards the boxes()[0] below. It returns from makeFile alone: the calling test
        // carries on after a failure here.
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_TRUE(prompter.boxes()[0].text.startsWith(expectedBox)) << prompter.boxes()[0].text.toStdString();
        // Holds for a failed run too, since callers also come here expecting notMade.
        EXPECT_FALSE(ui::find<QProgressBar>(&w, QStringLiteral("Prog1"))->isVisible());
        // The next call again expects exactly one box, so this one must not be counted with it.
        prompter.clear();
    }

    // The rows of a table of the transfer file made here.
    static QStringList fileRows(const QString& table)
    {
        // Read-only and without the create flag: a missing transfer file is an error here instead
        // of a new empty database.
        backup::SqliteFile file(backup::transferPath(), SQLITE_OPEN_READONLY);
        return dump(file.get(), table);
    }
};

TEST_F(Transfer, FileHoldsTheProductionRowsOfTheRangeAndEveryBuyer)
{
    // Dates are typed as eight digits but stored with slashes, so 14030210 stands against
    // '1403/02/10'. Year first and fixed width make text comparison follow the calendar. Both ends
    // are included: of the sent dates 1403/01/10, 1403/02/10 and 1403/03/10, the second case keeps
    // the last two and the third case the first two.
    const struct {
        const char *from, *to, *where;
    } cases[] = {
        {"", "", "1"}, // both open: every row
        {"14030210", "", "make_date >= '1403/02/10'"},
        {"14030110", "14030210", "make_date <= '1403/02/10'"},
        {"14040101", "14040201", "0"}, // no row: buyers all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        makeFile(QLatin1String(c.from), QLatin1String(c.to));
        EXPECT_EQ(fileRows(QStringLiteral("daily_make")), dump(stores.sql(), QStringLiteral("daily_make"), QLatin1String(c.where)));
        // The expected buyers are dumped without a condition: the date range limits daily_make and
        // leaves buy whole.
        EXPECT_EQ(fileRows(QStringLiteral("buy")), dump(stores.sql(), QStringLiteral("buy")));
    }
    // Still the window of the last case, as makeFile closes a window on the next call. Its fields
    // hold the widest eight-digit range, not the 14040101 and 14040201 that were typed.
    auto* w = forms::peek<backup::Form23>();
    EXPECT_EQ(ui::find<QLineEdit>(w, QStringLiteral("Text1"))->text(), QStringLiteral("00000000"));
    EXPECT_EQ(ui::find<QLineEdit>(w, QStringLiteral("Text2"))->text(), QStringLiteral("99999999"));
}

TEST_F(Transfer, FileNotWrittenWholeIsToldAndTheEarlierOneStays)
{
    makeFile({}, {});
    // The bytes are kept, not just the rows, so that even a rewrite with equal content in another
    // layout would show.
    const QByteArray earlier = contentsOf(backup::transferPath());
    const QString folder = QFileInfo(backup::transferPath()).path();
    {
        // Lives for this block alone, so the shortage is over before the folder is examined and
        // before the second kind of failure is tried.
        FullDisk full(2048);
        makeFile({}, {}, notMade);
    }
    EXPECT_EQ(contentsOf(backup::transferPath()), earlier);
    // The failed attempt may leave no half-written or temporary file beside the good one.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Reror_temp.sqlite")});

    ReadOnlyFolder readOnly(folder);
    // Folder permissions do not bind every account or file system. The checks above have already
    // run by then, so a skip loses just the second failure.
    if (!readOnly.ok())
        GTEST_SKIP() << "cannot make a folder read-only here";
    makeFile({}, {}, notMade);
    EXPECT_EQ(contentsOf(backup::transferPath()), earlier);
}

// The receiving site: its own data folder with rows of its own, the file made at the sending
// site lying in its incoming folder, and the receiving window open on it.
class Receive : public Transfer {
protected:
    // The order matters: the file is made and its bytes and rows are taken while the sending site
    // is the current one, and the receiving Site is created after that. stores stays usable, so
    // tests can still compare with the sender's rows.
    void SetUp() override
    {
        Transfer::SetUp();
        makeFile({}, {});
        sent_ = contentsOf(backup::transferPath());
        sentProduction = dump(stores.sql(), QStringLiteral("daily_make"));
        sentBuyers = dump(stores.sql(), QStringLiteral("buy"));
        site = std::make_unique<Site>(Site::AsTheTests);
        // A motorcycle both sites hold, with this site's own dispatch on it, and one of its own.
        run(site->sql(),
                           QStringLiteral("INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) "
                                          "VALUES ('0002', '1403/02/10', 'M-2', 'C-2', 'here'), "
                                          "('0900', '1402/12/01', 'M-9', 'C-9', 'here')"));
        // The buyer of 0002 is there to be replaced by what was sent, the buyer of 0900 to survive
        // every merge.
        run(site->sql(),
                           QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0002', 'old'), ('0900', 'own')"));
        // Asked for after the Site exists, because the function takes no argument and has to
        // answer for the receiving site.
        incoming = backup::incomingFolder();
        QDir().mkpath(incoming);
    }
    // Undoes SetUp backwards: the window goes before the site whose data it shows, and the site
    // before the fixture beneath it.
    void TearDown() override
    {
        if (auto* w = forms::peek<backup::Form24>())
            w->Unload();
        site.reset();
        Transfer::TearDown();
    }

    // Opening for writing truncates, so a file of the same name is replaced. The file closes when
    // f goes out of scope, so its bytes are on disk before a window reads them.
    void deliver(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(incoming).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void deliver() { deliver(QStringLiteral("Reror_temp.sqlite"), sent_); }

    backup::Form24& window()
    {
        // Reloading gives a window with nothing chosen and a new file list. The tests deliver
        // first and call this afterwards, so the file is there when the list is built.
        if (auto* w = forms::peek<backup::Form24>(); w && w->isLoaded())
            w->Unload();
        return open<backup::Form24>();
    }
    QListWidget* files(backup::Form24& w) { return ui::find<QListWidget>(&w, QStringLiteral("File1")); }

    // "ثبت در سيستم", answered Yes; the boxes shown after the question.
    QStringList merge(backup::Form24& w, int answers = 0)
    {
        prompter.clear();
        // Answers are used in the order the boxes come: Yes for the question, then one OK for each
        // notice expected after it. A merge that succeeds closes without a box, hence the default
        // of 0.
        prompter.answer(tk::vbYes);
        for (int i = 0; i < answers; ++i)
            prompter.answer(tk::vbOK);
        ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
        QStringList texts = prompter.texts();
        EXPECT_EQ(texts.value(0), mergeQuestion);
        // The second button, No, is the default, so a stray Enter does not start a merge.
        EXPECT_EQ(prompter.boxes().value(0).flags, tk::vbYesNo | tk::vbDefaultButton2);
        texts.removeFirst();
        return texts;
    }

    // This site's rows that the file should leave as they are.
    QStringList ownRows(const QString& table) { return dump(site->sql(), table, QStringLiteral("doc_no = '0900'")); }

    std::unique_ptr<Site> site;
    QString incoming;
    // Taken from the sender's stores, not from the file, so the checks cover the whole way from
    // one site to the other.
    QStringList sentProduction, sentBuyers;
    QByteArray sent_;
};

TEST_F(Receive, FileReceivedTwiceGivesTheSameRowsAndIsThenFiledAway)
{
    deliver();
    auto& w = window();
    // Recorded before the first merge, to show afterwards that row 0900, which the file does not
    // hold, was left alone.
    const QStringList ownProduction = ownRows(QStringLiteral("daily_make"));
    const QStringList ownBuyers = ownRows(QStringLiteral("buy"));

    clickItem(files(w), QStringLiteral("Reror_temp.sqlite"), true);
    EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QStringLiteral("3"));
    EXPECT_EQ(items(ui::find<QComboBox>(&w, QStringLiteral("Combo1"))),
              (QStringList{QStringLiteral("1403/01/10"), QStringLiteral("1403/02/10"), QStringLiteral("1403/03/10")}));

    // The second round merges the same file from the same window. The lists are compared whole, so
    // a row entered twice would make them differ in length.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(merge(w), QStringList{}) << "no closing message";
        // The motorcycle both held is now the sending site's row, kept in its place.
        QStringList production = dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("doc_no <> '0900'"));
        EXPECT_TRUE(production.value(0).startsWith(QStringLiteral("'0002'")));
        // Row order differs between the sites: 0002 stood here before the file came, so it leads.
        // Both lists are sorted to compare content alone.
        production.sort();
        EXPECT_EQ(production, sorted(sentProduction));
        // Compared unsorted, so the buyers must also come in the order sent, and this site's 'old'
        // has to give way.
        EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
        EXPECT_EQ(ownRows(QStringLiteral("daily_make")), ownProduction);
        EXPECT_EQ(ownRows(QStringLiteral("buy")), ownBuyers);
        EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text2"))->text(), QStringLiteral("0777")) << "the last row merged";
    }

    prompter.clear();
    prompter.answer(tk::vbYes);
    // Created before the click, because the filed name carries the day on which the click happens.
    const velmar_test::RunDay day;
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command3")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("آيا آماده سازي انجام شود؟")});
    EXPECT_EQ(files(w)->count(), 0);
    EXPECT_TRUE(filesIn(incoming).isEmpty());
    const QStringList filed = filesIn(backup::receivedFolder());
    ASSERT_EQ(filed.size(), 1);
    // The stem has an underscore of its own, so the name is cut at the last one: reror_temp, the
    // date digits and _101530.sqlite leave reror_temp and the date digits. The six digits after
    // the cut are checked next.
    EXPECT_THAT(filed[0].left(filed[0].lastIndexOf(u'_')), day.is([](const QDate& d) {
                    return QStringLiteral("reror_temp") + backup::dateDigits(shell::Persian_Date(d));
                }));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("_\\d{6}\\.sqlite$")).match(filed[0]).hasMatch())
        << filed[0].toStdString();
    // Two merges and the move must not have changed a byte of the file.
    EXPECT_EQ(contentsOf(QDir(backup::receivedFolder()).filePath(filed[0])), sent_);
}

TEST_F(Receive, OneChosenDateCarriesThatDaysProductionAndEveryBuyer)
{
    deliver();
    auto& w = window();
    clickItem(files(w), QStringLiteral("Reror_temp.sqlite"), true);
    auto* dates = ui::find<QComboBox>(&w, QStringLiteral("Combo1"));
    typeInto(dates, QStringLiteral("1403/01/10"));
    merge(w);
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("make_date = '1403/01/10'")),
              dump(stores.sql(), QStringLiteral("daily_make"), QStringLiteral("make_date = '1403/01/10'")));
    // 1403/03/10 is the date to test with: this site has a row of its own on 1403/02/10, so that
    // date would not be empty even when the choice is respected.
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("make_date = '1403/03/10'")), QStringList{});
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
    EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QStringLiteral("2")) << "the buyers merged";
}

TEST_F(Receive, WhatIsNoGoodTransferFileIsToldAndChangesNothing)
{
    // The front half keeps the SQLite header, where the format mark and version are stored. The
    // file is therefore recognised as a transfer file and reported as incomplete, not as something
    // foreign.
    QByteArray cut = sent_.left(sent_.size() / 2);
    {
        deliver(QStringLiteral("reror_temp_newer.sqlite"), sent_);
        // A good file in everything but its version, which is set one above the format this
        // program writes.
        backup::SqliteFile f(QDir(incoming).filePath(QStringLiteral("reror_temp_newer.sqlite")), SQLITE_OPEN_READWRITE);
        data::detail::exec(f.get(), QStringLiteral("PRAGMA user_version = %1").arg(backup::kTransferFormat + 1));
    }
    {
        // An SQLite file with tables of those names that no transfer made.
        backup::SqliteFile other(QDir(incoming).filePath(QStringLiteral("reror_temp_other.sqlite")),
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The column names are plausible, but application_id and user_version keep SQLite's
        // default of 0. Table names alone must not make a file acceptable.
        data::detail::exec(other.get(), QStringLiteral("CREATE TABLE daily_make (doc_no, make_date, motor_No, Cover_No); "
                                                       "CREATE TABLE buy (doc_no)"));
    }
    // Null bytes mean that the file was already put in place above; the others are written in the
    // loop. In order, the notices say: not a transfer file, not a transfer file, incomplete or
    // damaged, made by a newer version of the program.
    const struct {
        const char* name;
        QByteArray bytes;
        QString notice;
    } cases[] = {
        {"reror_temp_text.sqlite", QByteArray("not a database at all\n"), QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")},
        {"reror_temp_other.sqlite", {}, QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")},
        {"reror_temp_cut.sqlite", cut, QStringLiteral("فايل انتقالي ناقص يا خراب است")},
        {"reror_temp_newer.sqlite", {}, QStringLiteral("اين فايل انتقالي با نسخه جديدتري از برنامه ساخته شده است")},
    };
    // One dump serves all four cases, since none of them may change anything.
    const QStringList before = dump(site->sql(), QStringLiteral("daily_make"));
    const QStringList buyersBefore = dump(site->sql(), QStringLiteral("buy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        if (!c.bytes.isNull())
            deliver(name, c.bytes);
        const QByteArray delivered = contentsOf(QDir(incoming).filePath(name));
        auto& w = window();
        prompter.clear();
        prompter.answer(tk::vbOK);
        clickItem(files(w), name, true);
        // The notice comes as soon as the file is clicked and again when a merge is tried, so
        // ignoring the first one does not get the file in.
        EXPECT_EQ(prompter.texts(), QStringList{c.notice});
        EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QString());
        EXPECT_EQ(merge(w, 1), QStringList{c.notice});
        EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), before);
        EXPECT_EQ(dump(site->sql(), QStringLiteral("buy")), buyersBefore);
        EXPECT_EQ(contentsOf(QDir(incoming).filePath(name)), delivered) << "the file stays as received";
    }
}

TEST_F(Receive, FailedMergeWritesNothingAndKeepsTheFile)
{
    deliver();
    auto& w = window();
    // The buyers come after the production rows: a refused buyer undoes those too.
    if (auto* owner = site->server()) {
        // PostgreSQL triggers call a function, so one is created first; SQLite takes the RAISE
        // inside the trigger itself. Both give the same error text, which the checks below look
        // for.
        owner->exec(QStringLiteral("CREATE FUNCTION refuse_buy() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                   "RAISE EXCEPTION 'disk is write-protected'; END $$"));
        owner->exec(QStringLiteral("CREATE TRIGGER refuse_buy BEFORE INSERT ON buy FOR EACH ROW "
                                   "EXECUTE FUNCTION refuse_buy()"));
    } else {
        run(site->sql(), QStringLiteral("CREATE TRIGGER refuse_buy BEFORE INSERT ON buy "
                                        "BEGIN SELECT RAISE(ABORT, 'disk is write-protected'); END"));
    }
    const QStringList buyersBefore = dump(site->sql(), QStringLiteral("buy"));
    const QStringList before = dump(site->sql(), QStringLiteral("daily_make"));
    clickItem(files(w), QStringLiteral("Reror_temp.sqlite"), true);
    const QStringList shown = merge(w, 1);
    // Guards the shown[0] below.
    ASSERT_EQ(shown.size(), 1);
    // The box begins with the program's own sentence, saying that nothing was changed, and carries
    // the database's message as the cause.
    EXPECT_TRUE(shown[0].startsWith(notMerged));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("disk is write-protected")));
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), before);
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy")), buyersBefore);
    EXPECT_FALSE(ui::find<QProgressBar>(&w, QStringLiteral("Prog1"))->isVisible());
    // The file stays in the incoming folder, so the merge can be tried again.
    EXPECT_EQ(filesIn(incoming), QStringList{QStringLiteral("Reror_temp.sqlite")});
}

TEST_F(Receive, MergeAsksFirstAndNeedsAChosenFile)
{
    deliver();
    auto& w = window();
    // No is answered while nothing is chosen. The following merge answers Yes and only then is
    // told that no file is chosen, so the question comes before that check.
    prompter.answer(tk::vbNo);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    EXPECT_EQ(merge(w, 1), QStringList{QStringLiteral("هيچ فايلي انتخاب نشده است")});

    // Filing away with nothing chosen moves nothing.
    prompter.clear();
    prompter.answer(tk::vbYes);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command3")));
    EXPECT_EQ(filesIn(incoming), QStringList{QStringLiteral("Reror_temp.sqlite")});
    // This site began with 0002 and 0900, so a row 0001 could have come only from the file.
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("doc_no = '0001'")), QStringList{});
}

} // namespace

namespace {

// The file made at the sending site, written again with its tables' columns in reverse order
// and a column this program never had (format mark and version unchanged), less `left` out.
QByteArray reordered(const QString& sentPath, const QString& path, const QString& left = {})
{
    {
        // The inner block closes the database before contentsOf reads it, so the bytes returned
        // are those of a finished file.
        backup::SqliteFile out(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // A new SQLite file has 0 for both values and would be refused for that reason, hiding
        // what the column tests are after.
        data::detail::exec(out.get(), QStringLiteral("PRAGMA application_id = 1447842388; PRAGMA user_version = %1")
                                          .arg(backup::kTransferFormat));
        // The path is bound as a parameter, so quotes or signs in it need no escaping.
        data::detail::exec(out.get(), QStringLiteral("ATTACH ?1 AS sent"), {sentPath});
        for (const char* table : {"daily_make", "buy"}) {
            QStringList columns = backup::columnsOf(out.get(), QLatin1String(table), QStringLiteral("sent"));
            // With the default empty `left` nothing is removed, as no column has an empty name.
            columns.removeAll(left);
            // Columns a, b, c become c, b, a, extra, so a merge that went by position would put
            // values in the wrong columns.
            std::reverse(columns.begin(), columns.end());
            data::detail::exec(out.get(), QStringLiteral("CREATE TABLE main.%1 (%2, extra TEXT)")
                                              .arg(QLatin1String(table), columns.join(u',')));
            // The same list names the target and the source columns, so each value stays under its
            // own name while its position changes. Ordering by rowid keeps the rows in the order
            // sent.
            data::detail::exec(out.get(), QStringLiteral("INSERT INTO main.%1 (%2, extra) SELECT %2, 'x' FROM sent.%1 ORDER BY rowid")
                                              .arg(QLatin1String(table), columns.join(u',')));
        }
        data::detail::exec(out.get(), QStringLiteral("DETACH sent"));
    }
    return contentsOf(path);
}

} // namespace

TEST_F(Receive, ColumnsAreMatchedByNameWhereverTheFileHasThem)
{
    // Kept in the stores folder, outside the incoming one, so the working copies do not turn up in
    // the window's list.
    const QString sentPath = QDir(stores.folder()).filePath(QStringLiteral("sent.sqlite"));
    {
        QFile f(sentPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sent_);
    }
    // Merged as sent, to compare with.
    deliver();
    auto& w = window();
    clickItem(files(w), QStringLiteral("Reror_temp.sqlite"), true);
    merge(w);
    const QStringList production = dump(site->sql(), QStringLiteral("daily_make"));
    const QStringList buyers = dump(site->sql(), QStringLiteral("buy"));
    // Makes sure the reference has merged rows in it; two empty dumps would also compare equal.
    ASSERT_TRUE(production.join(u'\n').contains(QStringLiteral("'M-2'|'C-2'")));

    // The same rows with the columns reversed give the same stores, once or twice received.
    deliver(QStringLiteral("reror_temp_reversed.sqlite"),
            reordered(sentPath, QDir(stores.folder()).filePath(QStringLiteral("reversed.sqlite"))));
    // These merges go onto stores that already hold the same rows, so a swapped value, a duplicate
    // or a trace of the extra column would show as a difference.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        auto& again = window();
        clickItem(files(again), QStringLiteral("reror_temp_reversed.sqlite"), true);
        EXPECT_EQ(ui::find<QLineEdit>(&again, QStringLiteral("Text1"))->text(), QStringLiteral("3"));
        EXPECT_EQ(merge(again), QStringList{});
        EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), production);
        EXPECT_EQ(dump(site->sql(), QStringLiteral("buy")), buyers);
    }

    // A file without a column the merge finds rows by is refused whole.
    deliver(QStringLiteral("reror_temp_nocover.sqlite"),
            reordered(sentPath, QDir(stores.folder()).filePath(QStringLiteral("nocover.sqlite")), QStringLiteral("Cover_No")));
    // Without this the rows of the file would already be here, and a merge that wrote some of them
    // before refusing could go unnoticed.
    run(site->sql(), QStringLiteral("DELETE FROM daily_make WHERE doc_no <> '0900'"));
    const QStringList before = dump(site->sql(), QStringLiteral("daily_make"));
    auto& last = window();
    prompter.clear();
    prompter.answer(tk::vbOK);
    clickItem(files(last), QStringLiteral("reror_temp_nocover.sqlite"), true);
    // The mark and version are right, yet the notice is the one for a foreign file: a missing key
    // column counts as not being a transfer file.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")});
    EXPECT_EQ(merge(last, 1), QStringList{QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")});
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), before);
}

TEST_F(Receive, FileInAFolderWithBlanksAndSignsInItsNameIsRead)
{
    // In a URI file name # starts a fragment, ? starts a query and %20 turns into a blank. A path
    // passed on that way unescaped would lead to a different file.
    const QString folder = QDir(incoming).filePath(QStringLiteral("رسيده ها #1 %20?"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("reror_temp 2.sqlite"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sent_);
    }
    // Uses the reader directly, without the window, as the name of the path is what matters here.
    backup::ReceivedFile file(path);
    const backup::Counts counts = file.mergeInto(site->sql(), {});
    // Counts the rows taken from the file, not the rows added: 0002 was here already and is still
    // one of the 3.
    EXPECT_EQ(counts.production, 3);
    EXPECT_EQ(counts.buyers, 2);
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
}
