#include "backup_fixture.h"

#include "backup/transfer_windows.h"
#include "platform/toolkit/masked_box.h"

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

const QString ready = QStringLiteral("فايل آماده ميباشد.");
const QString notMade = QStringLiteral("فايل انتقالي ساخته نشد");
const QString notMerged = QStringLiteral("فايل در سيستم ثبت نشد و اطلاعات سيستم تغييري نكرد");
const QString mergeQuestion = QStringLiteral("آيا اطلاعات جديد در سيستم ثبت شود");

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Production rows on three days, a row with no engine number, and buyers (one of a motorcycle
// made on none of those days).
void fillSendingSite(data::Connection& conn)
{
    const struct {
        const char *doc, *date, *motor, *cover;
    } made[] = {
        {"0001", "1403/01/10", "M-1", "C-1"},
        {"0002", "1403/02/10", "M-2", "C-2"},
        {"0003", "1403/03/10", nullptr, "C-3"},
    };
    for (const auto& m : made) {
        fill(conn, QStringLiteral("daily_make"), 1, 7);
        run(conn,
            QStringLiteral("UPDATE daily_make SET doc_no=?1, make_date=?2, motor_No=?3, Cover_No=?4 "
                           "WHERE rowid = (SELECT max(rowid) FROM daily_make)"),
                           {QLatin1String(m.doc), QLatin1String(m.date),
                            m.motor ? QVariant(QLatin1String(m.motor)) : QVariant(), QLatin1String(m.cover)});
    }
    fill(conn, QStringLiteral("buy"), 2, 3);
    run(conn, QStringLiteral("UPDATE buy SET doc_no = CASE rowid WHEN 1 THEN '0002' ELSE '0777' END"));
}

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
        if (auto* w = forms::peek<backup::Form23>(); w && w->isLoaded())
            ui::click(ui::find<QPushButton>(w, QStringLiteral("Command2")));
        auto& w = open<backup::Form23>();
        auto* mask1 = ui::find<tk::MaskedBox>(&w, QStringLiteral("Mask1"));
        EXPECT_EQ(ui::focused(), mask1);
        prompter.answer(tk::vbOK);
        ui::type(from + QStringLiteral("\r"));
        EXPECT_EQ(ui::focused(), ui::find<QWidget>(&w, QStringLiteral("Mask2")));
        ui::type(to + QStringLiteral("\r"));
        EXPECT_EQ(ui::focused(), ui::find<QWidget>(&w, QStringLiteral("Command1")));
        ui::type(QStringLiteral("\r"));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_TRUE(prompter.boxes()[0].text.startsWith(expectedBox)) << prompter.boxes()[0].text.toStdString();
        EXPECT_FALSE(ui::find<QProgressBar>(&w, QStringLiteral("Prog1"))->isVisible());
        prompter.clear();
    }

    // The rows of a table of the transfer file made here.
    static QStringList fileRows(const QString& table)
    {
        backup::SqliteFile file(backup::transferPath(), SQLITE_OPEN_READONLY);
        return dump(file.get(), table);
    }
};

TEST_F(Transfer, FileHoldsTheProductionRowsOfTheRangeAndEveryBuyer)
{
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
        EXPECT_EQ(fileRows(QStringLiteral("buy")), dump(stores.sql(), QStringLiteral("buy")));
    }
    auto* w = forms::peek<backup::Form23>();
    EXPECT_EQ(ui::find<QLineEdit>(w, QStringLiteral("Text1"))->text(), QStringLiteral("00000000"));
    EXPECT_EQ(ui::find<QLineEdit>(w, QStringLiteral("Text2"))->text(), QStringLiteral("99999999"));
}

TEST_F(Transfer, FileNotWrittenWholeIsToldAndTheEarlierOneStays)
{
    makeFile({}, {});
    const QByteArray earlier = contentsOf(backup::transferPath());
    const QString folder = QFileInfo(backup::transferPath()).path();
    {
        FullDisk full(2048);
        makeFile({}, {}, notMade);
    }
    EXPECT_EQ(contentsOf(backup::transferPath()), earlier);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Reror_temp.sqlite")});

    ReadOnlyFolder readOnly(folder);
    if (!readOnly.ok())
        GTEST_SKIP() << "cannot make a folder read-only here";
    makeFile({}, {}, notMade);
    EXPECT_EQ(contentsOf(backup::transferPath()), earlier);
}

// The receiving site: its own data folder with rows of its own, the file made at the sending
// site lying in its incoming folder, and the receiving window open on it.
class Receive : public Transfer {
protected:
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
        run(site->sql(),
                           QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0002', 'old'), ('0900', 'own')"));
        incoming = backup::incomingFolder();
        QDir().mkpath(incoming);
    }
    void TearDown() override
    {
        if (auto* w = forms::peek<backup::Form24>())
            w->Unload();
        site.reset();
        Transfer::TearDown();
    }

    void deliver(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(incoming).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void deliver() { deliver(QStringLiteral("Reror_temp.sqlite"), sent_); }

    backup::Form24& window()
    {
        if (auto* w = forms::peek<backup::Form24>(); w && w->isLoaded())
            w->Unload();
        return open<backup::Form24>();
    }
    QListWidget* files(backup::Form24& w) { return ui::find<QListWidget>(&w, QStringLiteral("File1")); }

    // "ثبت در سيستم", answered Yes; the boxes shown after the question.
    QStringList merge(backup::Form24& w, int answers = 0)
    {
        prompter.clear();
        prompter.answer(tk::vbYes);
        for (int i = 0; i < answers; ++i)
            prompter.answer(tk::vbOK);
        ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
        QStringList texts = prompter.texts();
        EXPECT_EQ(texts.value(0), mergeQuestion);
        EXPECT_EQ(prompter.boxes().value(0).flags, tk::vbYesNo | tk::vbDefaultButton2);
        texts.removeFirst();
        return texts;
    }

    // This site's rows that the file should leave as they are.
    QStringList ownRows(const QString& table) { return dump(site->sql(), table, QStringLiteral("doc_no = '0900'")); }

    std::unique_ptr<Site> site;
    QString incoming;
    QStringList sentProduction, sentBuyers;
    QByteArray sent_;
};

TEST_F(Receive, FileReceivedTwiceGivesTheSameRowsAndIsThenFiledAway)
{
    deliver();
    auto& w = window();
    const QStringList ownProduction = ownRows(QStringLiteral("daily_make"));
    const QStringList ownBuyers = ownRows(QStringLiteral("buy"));

    clickItem(files(w), QStringLiteral("Reror_temp.sqlite"), true);
    EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QStringLiteral("3"));
    EXPECT_EQ(items(ui::find<QComboBox>(&w, QStringLiteral("Combo1"))),
              (QStringList{QStringLiteral("1403/01/10"), QStringLiteral("1403/02/10"), QStringLiteral("1403/03/10")}));

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(merge(w), QStringList{}) << "no closing message";
        // The motorcycle both held is now the sending site's row, kept in its place.
        QStringList production = dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("doc_no <> '0900'"));
        EXPECT_TRUE(production.value(0).startsWith(QStringLiteral("'0002'")));
        production.sort();
        EXPECT_EQ(production, sorted(sentProduction));
        EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
        EXPECT_EQ(ownRows(QStringLiteral("daily_make")), ownProduction);
        EXPECT_EQ(ownRows(QStringLiteral("buy")), ownBuyers);
        EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text2"))->text(), QStringLiteral("0777")) << "the last row merged";
    }

    prompter.clear();
    prompter.answer(tk::vbYes);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command3")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("آيا آماده سازي انجام شود؟")});
    EXPECT_EQ(files(w)->count(), 0);
    EXPECT_TRUE(filesIn(incoming).isEmpty());
    const QStringList filed = filesIn(backup::receivedFolder());
    ASSERT_EQ(filed.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^reror_temp%1_\\d{6}\\.sqlite$").arg(backup::dateDigits(today())))
                    .match(filed[0]).hasMatch()) << filed[0].toStdString();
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
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("make_date = '1403/03/10'")), QStringList{});
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
    EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QStringLiteral("2")) << "the buyers merged";
}

TEST_F(Receive, WhatIsNoGoodTransferFileIsToldAndChangesNothing)
{
    QByteArray cut = sent_.left(sent_.size() / 2);
    {
        deliver(QStringLiteral("reror_temp_newer.sqlite"), sent_);
        backup::SqliteFile f(QDir(incoming).filePath(QStringLiteral("reror_temp_newer.sqlite")), SQLITE_OPEN_READWRITE);
        data::detail::exec(f.get(), QStringLiteral("PRAGMA user_version = %1").arg(backup::kTransferFormat + 1));
    }
    {
        // An SQLite file with tables of those names that no transfer made.
        backup::SqliteFile other(QDir(incoming).filePath(QStringLiteral("reror_temp_other.sqlite")),
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        data::detail::exec(other.get(), QStringLiteral("CREATE TABLE daily_make (doc_no, make_date, motor_No, Cover_No); "
                                                       "CREATE TABLE buy (doc_no)"));
    }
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
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(notMerged));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("disk is write-protected")));
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), before);
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy")), buyersBefore);
    EXPECT_FALSE(ui::find<QProgressBar>(&w, QStringLiteral("Prog1"))->isVisible());
    EXPECT_EQ(filesIn(incoming), QStringList{QStringLiteral("Reror_temp.sqlite")});
}

TEST_F(Receive, MergeAsksFirstAndNeedsAChosenFile)
{
    deliver();
    auto& w = window();
    prompter.answer(tk::vbNo);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command1")));
    EXPECT_EQ(merge(w, 1), QStringList{QStringLiteral("هيچ فايلي انتخاب نشده است")});

    // Filing away with nothing chosen moves nothing.
    prompter.clear();
    prompter.answer(tk::vbYes);
    ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command3")));
    EXPECT_EQ(filesIn(incoming), QStringList{QStringLiteral("Reror_temp.sqlite")});
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make"), QStringLiteral("doc_no = '0001'")), QStringList{});
}

} // namespace

namespace {

// The file made at the sending site, written again with its tables' columns in reverse order
// and a column this program never had (format mark and version unchanged), less `left` out.
QByteArray reordered(const QString& sentPath, const QString& path, const QString& left = {})
{
    {
        backup::SqliteFile out(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        data::detail::exec(out.get(), QStringLiteral("PRAGMA application_id = 1447842388; PRAGMA user_version = %1")
                                          .arg(backup::kTransferFormat));
        data::detail::exec(out.get(), QStringLiteral("ATTACH ?1 AS sent"), {sentPath});
        for (const char* table : {"daily_make", "buy"}) {
            QStringList columns = backup::columnsOf(out.get(), QLatin1String(table), QStringLiteral("sent"));
            columns.removeAll(left);
            std::reverse(columns.begin(), columns.end());
            data::detail::exec(out.get(), QStringLiteral("CREATE TABLE main.%1 (%2, extra TEXT)")
                                              .arg(QLatin1String(table), columns.join(u',')));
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
    ASSERT_TRUE(production.join(u'\n').contains(QStringLiteral("'M-2'|'C-2'")));

    // The same rows with the columns reversed give the same stores, once or twice received.
    deliver(QStringLiteral("reror_temp_reversed.sqlite"),
            reordered(sentPath, QDir(stores.folder()).filePath(QStringLiteral("reversed.sqlite"))));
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
    run(site->sql(), QStringLiteral("DELETE FROM daily_make WHERE doc_no <> '0900'"));
    const QStringList before = dump(site->sql(), QStringLiteral("daily_make"));
    auto& last = window();
    prompter.clear();
    prompter.answer(tk::vbOK);
    clickItem(files(last), QStringLiteral("reror_temp_nocover.sqlite"), true);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")});
    EXPECT_EQ(merge(last, 1), QStringList{QStringLiteral("فايل انتخاب شده فايل انتقالي نيست")});
    EXPECT_EQ(dump(site->sql(), QStringLiteral("daily_make")), before);
}

// A file made on the files, received on the server and sent on from there reaches a third site
// on the files with the rows the first one sent, with their types (the row the server held
// already keeps its place there, so the order is not compared).
TEST(TransferBetweenStores, RowsGoFromTheFilesThroughTheServerAndBackUnchanged)
{
    VELMAR_NEEDS_SERVER();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.sqlite"));
    const QString second = dir.filePath(QStringLiteral("second.sqlite"));
    const QString open = QStringLiteral("00/00/00"), end = QStringLiteral("99/99/99");
    Site sending;
    fillSendingSite(sending.sql());
    const backup::Counts sent = backup::writeTransferFile(sending.sql(), first, open, end);
    {
        Site server(Site::Server);
        ASSERT_TRUE(server.onServer());
        // A row both hold, with this site's own dispatch on it, is written over; its own stays.
        run(server.sql(), QStringLiteral("INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) "
                                         "VALUES ('0002', '1403/02/10', 'M-2', 'C-2', 'here')"));
        run(server.sql(), QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0002', 'old')"));
        const backup::Counts merged = backup::ReceivedFile(first).mergeInto(server.sql(), {});
        EXPECT_EQ(merged.production, sent.production);
        EXPECT_EQ(merged.buyers, sent.buyers);
        EXPECT_EQ(dump(server.sql(), QStringLiteral("daily_make"), QStringLiteral("order_no = 'here'")), QStringList{});
        const backup::Counts again = backup::writeTransferFile(server.sql(), second, open, end);
        EXPECT_EQ(again.production, sent.production);
        EXPECT_EQ(again.buyers, sent.buyers);
    }
    for (const char* table : {"daily_make", "buy"}) {
        SCOPED_TRACE(table);
        backup::SqliteFile a(first, SQLITE_OPEN_READONLY), b(second, SQLITE_OPEN_READONLY);
        EXPECT_EQ(sorted(dump(b.get(), QLatin1String(table))), sorted(dump(a.get(), QLatin1String(table))));
    }
    Site receiving;
    backup::ReceivedFile(second).mergeInto(receiving.sql(), {});
    for (const char* table : {"daily_make", "buy"})
        EXPECT_EQ(sorted(dump(receiving.sql(), QLatin1String(table))), sorted(dump(sending.sql(), QLatin1String(table))))
            << table;
}

// A received file merges into the server's store as into the files': each chosen received row
// is written over the store's first row with its keys (equal, letter case aside, or both NULL:
// NULL and empty text are different keys), of received rows with one key the last is chosen,
// the rest are added in the file's order; every text arrives as it was sent, whatever signs it
// holds. The server looks each received row up through the store's indexes when it knows nothing
// of the store's size or the store is many times the file, and otherwise reads the store once:
// both ways pair alike.
TEST(TransferBetweenStores, ReceivedRowsPairWithTheStoresRowsOnTheServerAsOnTheFiles)
{
    VELMAR_NEEDS_SERVER();
    const QString awkward[] = {
        QStringLiteral("ساري\tتهران"), QStringLiteral("سطر اول\nسطر دوم"), QStringLiteral("a\r\nb"),
        QStringLiteral("C:\\dealers\\new\\"), QStringLiteral("\\N"), QStringLiteral("\\."), QString(""),
        QStringLiteral("\t"), QStringLiteral("\\t \\n"), QStringLiteral("'quoted' \"twice\""),
    };
    const QVariant none;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("received.sqlite"));
    {
        Site sending;
        // (document, engine, frame, tag); the awkward texts go into the model and the receipt.
        const QVariantList made[] = {
            {QStringLiteral("0001"), QStringLiteral("m-1"), QStringLiteral("c-1"), QStringLiteral("a")},
            {QStringLiteral("0002"), QStringLiteral("M-2"), QStringLiteral("C-2"), QStringLiteral("b")},
            {QStringLiteral("0002"), QStringLiteral("M-2"), QStringLiteral("C-2"), QStringLiteral("c")},
            {QStringLiteral("0003"), none, QStringLiteral("C-3"), QStringLiteral("d")},
            {QStringLiteral("0003"), QString(""), QStringLiteral("C-3"), QStringLiteral("e")},
            {none, none, none, QStringLiteral("f")},
            {QString(""), QString(""), QString(""), QStringLiteral("g")},
            {QStringLiteral("0010"), QStringLiteral("M-10"), QStringLiteral("C-10"), QStringLiteral("h")},
            {QStringLiteral("0011"), QStringLiteral("M-11"), none, QStringLiteral("i")},
            {QStringLiteral("0010"), QStringLiteral("m-10"), QStringLiteral("C-10"), QStringLiteral("j")},
        };
        int n = 0;
        for (const QVariantList& m : made) {
            run(sending.sql(),
                QStringLiteral("INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, note, Model, Fish, DocInt) "
                               "VALUES (?1, '1403/01/10', ?2, ?3, ?4, ?5, ?6, ?7)"),
                {m[0], m[1], m[2], m[3], awkward[n % 10], n % 3 ? QVariant(awkward[(n + 4) % 10]) : none, n});
            ++n;
        }
        // (document, name) of buyers.
        const QVariantList bought[] = {
            {QStringLiteral("0001"), QStringLiteral("p")}, {QStringLiteral("0002"), QStringLiteral("q")},
            {none, QStringLiteral("r")},                   {QString(""), QStringLiteral("s")},
            {QStringLiteral("0002"), QStringLiteral("t")}, {QStringLiteral("A77"), QStringLiteral("u")},
            {QStringLiteral("a77"), QStringLiteral("v")},  {QStringLiteral("0003"), QStringLiteral("w")},
        };
        for (const QVariantList& b : bought) {
            run(sending.sql(), QStringLiteral("INSERT INTO buy (doc_no, Buy_Name, Buy_Address, Buy_Job) VALUES (?1, ?2, ?3, ?4)"),
                {b[0], b[1], awkward[n % 10], awkward[(n + 7) % 10]});
            ++n;
        }
        backup::writeTransferFile(sending.sql(), file, QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
    }
    // The receiving store's own rows: two with the same keys, an empty engine number before a
    // NULL one, a row with every key empty before two with every key NULL (and a buyer of no
    // document before one of an empty one); with `padding` more motorcycles and buyers of other
    // documents after them.
    const auto ownRows = [](data::Connection& conn, int padding) {
        run(conn, QStringLiteral(
                      "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, note) VALUES "
                      "('0001', '1403/01/01', 'M-1', 'C-1', 'own 1'), ('0002', '1403/01/01', 'M-2', 'C-2', 'own 2a'), "
                      "('0002', '1403/01/01', 'M-2', 'C-2', 'own 2b'), ('0003', '1403/01/01', '', 'C-3', 'own 3 empty'), "
                      "('0003', '1403/01/01', NULL, 'C-3', 'own 3 null'), ('', '1403/01/01', '', '', 'own empty'), "
                      "(NULL, '1403/01/01', NULL, NULL, 'own null a'), (NULL, '1403/01/01', NULL, NULL, 'own null b'), "
                      "('0009', '1403/01/01', 'M-9', 'C-9', 'own 9')"));
        run(conn, QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0001', 'own 1'), ('0002', 'own 2a'), "
                                 "('0002', 'own 2b'), (NULL, 'own null'), ('', 'own empty')"));
        if (padding == 0)
            return;
        for (const char* table : {"daily_make (doc_no, motor_No, Cover_No, note)", "buy (doc_no, Buy_Name, Buy_Tel, Buy_Job)"})
            run(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO %2 SELECT 'P' || i, 'PM-' || i, 'PC-' || i, 'padding' FROM n")
                          .arg(padding)
                          .arg(QLatin1String(table)));
    };
    // The rows as the merge left them, each keyed "document|engine|frame|tag" or
    // "document|name", ~ for NULL, the padding left out.
    const auto keyed = [](data::Connection& conn) {
        QStringList rows;
        for (const auto& [table, sql] :
             {std::pair{QStringLiteral("daily_make"),
                        QStringLiteral("SELECT ifnull(doc_no, '~') || '|' || ifnull(motor_No, '~') || '|' || "
                                       "ifnull(Cover_No, '~') || '|' || note FROM daily_make WHERE note <> 'padding' "
                                       "ORDER BY rowid")},
              std::pair{QStringLiteral("buy"), QStringLiteral("SELECT ifnull(doc_no, '~') || '|' || Buy_Name FROM buy "
                                                              "WHERE Buy_Job IS NOT 'padding' ORDER BY rowid")}})
            readTable(conn, table, [&](sqlite3* db) {
                data::detail::Statement st(db, sql);
                while (st.step())
                    rows << st.value(0).toString();
                return 0;
            });
        return rows;
    };
    const QStringList expected = {
        // Motorcycles: the first of two written over, by the last received row of the key.
        QStringLiteral("0001|m-1|c-1|a"), QStringLiteral("0002|M-2|C-2|c"), QStringLiteral("0002|M-2|C-2|own 2b"),
        QStringLiteral("0003||C-3|e"), QStringLiteral("0003|~|C-3|d"), QStringLiteral("|||g"), QStringLiteral("~|~|~|f"),
        QStringLiteral("~|~|~|own null b"), QStringLiteral("0009|M-9|C-9|own 9"),
        QStringLiteral("0011|M-11|~|i"), QStringLiteral("0010|m-10|C-10|j"),
        // Buyers.
        QStringLiteral("0001|p"), QStringLiteral("0002|t"), QStringLiteral("0002|own 2b"), QStringLiteral("~|r"),
        QStringLiteral("|s"), QStringLiteral("a77|v"), QStringLiteral("0003|w"),
    };

    const struct {
        const char* way;
        int padding;
        bool figures; // the server has counted the store's rows
    } ways[] = {
        {"the server knows nothing of the store's size", 0, false},
        {"the store is small beside the file", 0, true},
        {"the store is many times the file", 200, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QStringList onFiles[2], onServer[2];
        {
            Site receiving;
            ownRows(receiving.sql(), w.padding);
            backup::ReceivedFile(file).mergeInto(receiving.sql(), {});
            EXPECT_EQ(keyed(receiving.sql()), expected);
            onFiles[0] = dump(receiving.sql(), QStringLiteral("daily_make"));
            onFiles[1] = dump(receiving.sql(), QStringLiteral("buy"));
        }
        {
            Site receiving(Site::Server);
            ownRows(receiving.sql(), w.padding);
            if (w.figures)
                receiving.server()->exec(QStringLiteral("ANALYZE daily_make, buy"));
            const auto counted = [&](const char* table) {
                return receiving.server()
                           ->scalar(QStringLiteral("SELECT reltuples >= 0 FROM pg_class WHERE oid = to_regclass($1)"),
                                    {QLatin1String(table)})
                           .toBool();
            };
            ASSERT_EQ(counted("daily_make"), w.figures);
            ASSERT_EQ(counted("buy"), w.figures);
            backup::ReceivedFile(file).mergeInto(receiving.sql(), {});
            EXPECT_EQ(keyed(receiving.sql()), expected);
            onServer[0] = dump(receiving.sql(), QStringLiteral("daily_make"));
            onServer[1] = dump(receiving.sql(), QStringLiteral("buy"));
        }
        EXPECT_EQ(onServer[0], onFiles[0]);
        EXPECT_EQ(onServer[1], onFiles[1]);
    }
}

// The sort keys the triggers keep, by motorcycle (engine number: its buyer's six paperwork
// flags) and by buyer (name: its motorcycle's engine number and dealer code), "-" for empty.
QMap<QString, QString> sortKeys(data::Connection& conn)
{
    QMap<QString, QString> keys;
    const auto read = [&](const QString& table, const QString& sql) {
        readTable(conn, table, [&](sqlite3* db) {
            data::detail::Statement st(db, sql);
            while (st.step())
                keys[st.value(0).toString()] = st.value(1).toString();
            return 0;
        });
    };
    read(QStringLiteral("daily_make"),
         QStringLiteral("SELECT motor_No, sort_completed_sanad || sort_completed_sanad_empty || sort_sodor_kart || "
                        "sort_kart_kandid || sort_bime_kandid || sort_kart_oil FROM daily_make"));
    read(QStringLiteral("buy"), QStringLiteral("SELECT ifnull(Buy_Name, '-'), ifnull(sort_motor_no, '-') || '/' || "
                                               "ifnull(sort_kandid_code, '-') FROM buy"));
    // The other keys, whole, compared between the ways of writing the rows.
    read(QStringLiteral("daily_make"),
         QStringLiteral("SELECT 'names ' || motor_No, ifnull(sort_pro_name, '-') || '/' || ifnull(sort_color_name, '-') "
                        "|| '/' || ifnull(sort_design_name, '-') || '/' || ifnull(sort_kandid_code, '-') || '/' || "
                        "ifnull(sort_kandid_name, '-') FROM daily_make"));
    read(QStringLiteral("buy"),
         QStringLiteral("SELECT 'numbers ' || ifnull(Buy_Name, '-'), ifnull(sort_order_no, '-') || '/' || "
                        "ifnull(sort_pelak_serial, '-') || '/' || ifnull(sort_pelak, '-') || '/' || "
                        "ifnull(sort_cover_no, '-') FROM buy"));
    return keys;
}

// Every received row written on its own, in the file's order, as a save writes it: over the
// first row of the site with its key (equal, or both empty), else added.
void saveEachRow(data::Connection& conn, const QString& file)
{
    backup::SqliteFile f(file, SQLITE_OPEN_READONLY);
    for (const auto& [table, keys] : {std::pair{QStringLiteral("daily_make"), QStringList{QStringLiteral("motor_No"),
                                                                                        QStringLiteral("Cover_No"),
                                                                                        QStringLiteral("doc_no")}},
                                      std::pair{QStringLiteral("buy"), QStringList{QStringLiteral("doc_no")}}}) {
        QStringList columns;
        data::detail::Statement info(f.get(), QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.step())
            columns << info.value(1).toString();
        QStringList named, sets, places, match;
        for (int c = 0; c < columns.size(); ++c) {
            named << backup::quotedName(columns[c].toLower()); // the server folds names
            sets << QStringLiteral("%1 = ?%2").arg(named.last()).arg(c + 1);
            places << QStringLiteral("?%1").arg(c + 1);
            if (keys.contains(columns[c]))
                match << QStringLiteral("(%1 = ?%2 OR (%1 IS NULL AND ?%2 IS NULL))").arg(columns[c]).arg(c + 1);
        }
        data::detail::Statement rows(f.get(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (rows.step()) {
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values << rows.value(c);
            const int written =
                run(conn,
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE %3 ORDER BY rowid LIMIT 1)")
                        .arg(table, sets.join(u','), match.join(QStringLiteral(" AND "))),
                    values);
            if (written == 0)
                run(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, named.join(u','), places.join(u',')),
                    values);
        }
    }
}

// The sort keys of motorcycles and buyers received many at a time are those that saving each
// row on its own gives, on either store, and what the worksheets look up: a buyer's flags on
// every motorcycle of its document (0 where it has none or a flag is empty), its document's
// first motorcycle's numbers and dealer code on the buyer; documents matched without regard to
// letter case; of two buyers of one document in a file the last one. Then changes row by row
// (a buyer removed, one moved to another document, a first motorcycle removed, an engine
// number changed) carry over the same way.
TEST(TransferKeys, ManyRowsReceivedKeepTheKeysOfRowsSavedOneByOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keys.sqlite"));
    {
        Site sending;
        for (const char* st : {
                 "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) VALUES "
                 "('0100', '1403/01/10', 'M-100', 'C-100', 'O2'), ('0201', '1403/01/10', 'M-201', 'C-201', 'O1'), "
                 "('0202', '1403/01/10', 'M-202', 'C-202', NULL), ('0203', '1403/01/10', 'M-203', 'C-203', NULL), "
                 "('0204', '1403/01/10', 'M-204', 'C-204', 'O1'), ('a77', '1403/01/10', 'M-77', 'C-77', 'O1'), "
                 "('0205', '1403/01/10', 'M-205', 'C-205', NULL), ('0205', '1403/01/10', 'M-205b', 'C-205b', 'O1'), "
                 "('0206', '1403/01/10', 'M-206b', 'C-206b', 'O1'), ('0207', '1403/01/10', 'M-207', 'C-207', 'O2'), "
                 "('0208', '1403/02/01', 'M-208', 'C-208', 'O1')",
                 "UPDATE daily_make SET pro_code = 'p1', Color = 'c1', design = 'd1', Pelak = 'پ' || doc_no, "
                 "Pelak_serial = 'ايران ' || doc_no WHERE doc_no IN ('0100', '0201', '0207')",
                 "UPDATE daily_make SET pro_code = 'P2', Color = 'C2', design = 'x' WHERE doc_no IN ('0204', 'a77')",
                 "INSERT INTO buy (doc_no, Buy_Name, completed_sanad, completed_sanad_empty, sodor_kart, kart_kandid, "
                 "bime_kandid, kart_oil) VALUES ('0100', 'صد', 1, 0, 0, 0, 1, 0), ('0201', 'دويست و يك', 1, 0, 1, 0, 1, 0), "
                 "('0202', 'دويست و دو', 0, 0, 0, 0, 0, 0), ('0203', 'دويست و سه', NULL, NULL, NULL, NULL, NULL, NULL), "
                 "('A77', 'هفتاد و هفت', 0, 0, 0, 0, 0, 1), ('0205', 'اول', 0, 0, 0, 1, 0, 0), "
                 "('0205', 'آخر', 0, 1, 0, 0, 0, 0), ('0206', 'دويست و شش', 0, 0, 1, 1, 0, 0), "
                 "('0999', 'بي موتور', 1, 1, 1, 1, 1, 1), (NULL, 'بي سند', 1, 0, 0, 0, 0, 0), "
                 "('0208', 'ديرتر', 0, 0, 0, 0, 0, 1)",
             })
            run(sending.sql(), QString::fromUtf8(st));
        backup::writeTransferFile(sending.sql(), file, QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
    }
    // The receiving site's own rows: a motorcycle the file writes over, with its buyer, and the
    // first motorcycle of a document the file adds another of; the orders' dealers.
    const auto ownRows = [](data::Connection& conn) {
        for (const char* st : {
                 "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('K1', 'نمايندگي يك'), ('k2', 'دو'), "
                 "('K2', 'دوم')",
                 "INSERT INTO orderr (order_no, kandid_code) VALUES ('O1', 'K1'), ('O2', 'K2'), ('o1', 'K9')",
                 "INSERT INTO produce (pro_code, Pro_Name) VALUES ('P1', 'موتور يك'), ('p2', 'موتور دو'), "
                 "('p1', 'ديگر')",
                 "INSERT INTO color (color_code, color_name) VALUES ('C1', 'سرخ'), ('c2', 'سبز')",
                 "INSERT INTO design (design_code, Design_Name) VALUES ('d1', 'طرح يك')",
                 "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) VALUES "
                 "('0100', '1403/01/10', 'M-100', 'C-100', 'O1'), ('0206', '1402/11/01', 'M-206', 'C-206', NULL)",
                 "INSERT INTO buy (doc_no, Buy_Name, sodor_kart) VALUES ('0100', 'قبلي', 1), ('0207', 'منتظر', 0)",
             })
            run(conn, QString::fromUtf8(st));
    };
    const QStringList changes = {
        QStringLiteral("DELETE FROM buy WHERE doc_no = '0201'"),
        QStringLiteral("UPDATE buy SET doc_no = '0204' WHERE doc_no = 'A77'"),
        QStringLiteral("DELETE FROM daily_make WHERE motor_No = 'M-205'"),
        QStringLiteral("UPDATE daily_make SET motor_No = 'M-202x' WHERE motor_No = 'M-202'"),
    };
    QMap<QString, QString> merged, saved, mergedThenChanged, savedThenChanged;
    for (const bool many : {true, false}) {
        Site site(Site::AsTheTests);
        ownRows(site.sql());
        if (many)
            backup::ReceivedFile(file).mergeInto(site.sql(), {});
        else
            saveEachRow(site.sql(), file);
        (many ? merged : saved) = sortKeys(site.sql());
        for (const QString& st : changes)
            run(site.sql(), st);
        (many ? mergedThenChanged : savedThenChanged) = sortKeys(site.sql());
    }
    EXPECT_EQ(merged, saved);
    EXPECT_EQ(mergedThenChanged, savedThenChanged);

    const struct {
        const char* row;
        const char* received;
        const char* changed;
    } cases[] = {
        // Motorcycles: their buyer's flags.
        {"M-100", "100010", "100010"}, // the site's buyer written over by the received one
        {"M-201", "101010", "000000"}, // its buyer then removed
        {"M-202", "000000", "-"},      // a buyer with no flag ticked
        {"M-202x", "-", "000000"},
        {"M-203", "000000", "000000"}, // empty flags
        {"M-204", "000000", "000001"}, // no buyer, then the one moved to its document
        {"M-77", "000001", "000000"},  // the buyer's document in other letters
        {"M-205", "010000", "-"},      // of two buyers of one document the last
        {"M-205b", "010000", "010000"},
        {"M-206", "001100", "001100"}, // the site's first motorcycle of a document
        {"M-206b", "001100", "001100"},
        // Buyers: their document's first motorcycle and its order's dealer.
        {"صد", "M-100/K2", "M-100/K2"}, // the order the file gave it
        {"قبلي", "-", "-"},             // written over: no longer there
        {"دويست و يك", "M-201/K1", "-"},
        {"دويست و دو", "M-202/-", "M-202x/-"},
        {"هفتاد و هفت", "M-77/K1", "M-204/K1"},
        {"اول", "-", "-"},
        {"آخر", "M-205/-", "M-205b/K1"},
        {"دويست و شش", "M-206/-", "M-206/-"},
        {"بي موتور", "-/-", "-/-"},
        {"بي سند", "-/-", "-/-"},
        {"منتظر", "M-207/K2", "M-207/K2"}, // the site's buyer of a document the file brings
        {"ديرتر", "M-208/K1", "M-208/K1"},
        {"names M-100", "موتور يك/سرخ/طرح يك/K2/دو", "موتور يك/سرخ/طرح يك/K2/دو"}, // the file's order
        {"names M-204", "موتور دو/سبز/-/K1/نمايندگي يك", "موتور دو/سبز/-/K1/نمايندگي يك"},
        {"names M-207", "موتور يك/سرخ/طرح يك/K2/دو", "موتور يك/سرخ/طرح يك/K2/دو"},
        {"numbers صد", "O2/ايران 0100/پ0100/C-100", "O2/ايران 0100/پ0100/C-100"},
        {"numbers منتظر", "O2/ايران 0207/پ0207/C-207", "O2/ايران 0207/پ0207/C-207"},
    };
    for (const auto& c : cases) {
        const QString row = QString::fromUtf8(c.row);
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(merged.value(row, QStringLiteral("-")), QString::fromUtf8(c.received));
        EXPECT_EQ(mergedThenChanged.value(row, QStringLiteral("-")), QString::fromUtf8(c.changed));
    }

    // One day's motorcycles taken: a buyer whose motorcycle is of another day finds none.
    Site site(Site::AsTheTests);
    ownRows(site.sql());
    backup::ReceivedFile(file).mergeInto(site.sql(), QStringLiteral("1403/01/10"));
    const QMap<QString, QString> ofTheDay = sortKeys(site.sql());
    EXPECT_EQ(ofTheDay.value(QStringLiteral("M-208"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("ديرتر")), QStringLiteral("-/-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("numbers ديرتر")), QStringLiteral("-/-/-/-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("منتظر")), QStringLiteral("M-207/K2"));
}

TEST_F(Receive, FileInAFolderWithBlanksAndSignsInItsNameIsRead)
{
    const QString folder = QDir(incoming).filePath(QStringLiteral("رسيده ها #1 %20?"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("reror_temp 2.sqlite"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sent_);
    }
    backup::ReceivedFile file(path);
    const backup::Counts counts = file.mergeInto(site->sql(), {});
    EXPECT_EQ(counts.production, 3);
    EXPECT_EQ(counts.buyers, 2);
    EXPECT_EQ(dump(site->sql(), QStringLiteral("buy"), QStringLiteral("doc_no <> '0900'")), sentBuyers);
}
