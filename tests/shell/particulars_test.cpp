// The installation's particulars: the settings file as an office writes it, none in a new data
// folder, invented ones only for the demo, and the letters' signatory set when the program starts.
#include "shell_fixture.h"

#include "shell/particulars.h"
#include "shell/startup.h"
#include "support/office_particulars.h"

#include "platform/data/stores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace shell_test;

namespace {

// Reads `text` as the data folder's file and returns one role as the prints show it.
QString roleOf(const QByteArray& text, const QString& role)
{
    QTemporaryDir dir;
    // The data folder is a setting of the whole process, so it is kept here and put back before
    // returning.
    const QString previous = platform::data::dataFolder();
    platform::data::setDataFolder(dir.path());
    QString value;
    {
        // The role is read while this object is alive. The inner block ends it before the data
        // folder is switched back and the temporary folder is deleted.
        const velmar_test::OfficeParticulars office(dir.path(), text);
        value = shell::particular(role);
    }
    platform::data::setDataFolder(previous);
    return value;
}

QByteArray fileOf(const QString& folder)
{
    QFile f(QDir(folder).filePath(shell::kParticularsFile));
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Particulars, TheFileReadsAsAnOfficeWritesIt)
{
    // The rules these cases fix: keys match in any case, lines starting with # or ; are skipped,
    // and blanks around a value are trimmed. Only the first = divides a line, so the address keeps
    // its later one. A line without = and a line without a key set nothing. Where a role joins
    // several values, a missing one leaves neither its caption nor a stray blank: fax alone prints
    // without the telephone part.
    const struct {
        QByteArray text;
        const char* role;
        QString printed;
    } cases[] = {
        {"manager_first = مهدي\nmanager_last = نوري\n", "manager", "مهدي نوري"},
        {"\xEF\xBB\xBFManager_First=مهدي\r\n", "manager", "مهدي"}, // marked UTF-8, any case, Windows lines
        {"# manager_first = old\n; manager_last = old\n\nmanager_last =  نوري  \n", "manager", "نوري"},
        {"address = تهران, خيابان آزادي = پلاك 14\n", "address", "تهران, خيابان آزادي = پلاك 14"},
        {"address = تبريز\n", "address_line", "آدرس : تبريز"},
        {"tel = 041-3333\nfax = 041-4444\n", "tel_fax", "تلفن: 041-3333   فاکس: 041-4444"},
        {"fax = 041-4444\n", "tel_fax", "فاکس: 041-4444"},
        {"factory_tel = 041-5555\n", "factory_line", "تلفن: 041-5555"},
        // Nothing set prints nothing, not even the captions.
        {"", "tel_fax", ""},
        {"", "address_line", ""},
        {"", "chairman", ""},
        {"reg_no\n= 12\n", "reg_no", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(roleOf(c.text, QString::fromLatin1(c.role)), c.printed);
    }
}

TEST(Particulars, ANewDataFolderHoldsNoneAndTheDemoFillsThem)
{
    const QString previous = platform::data::dataFolder();
    QTemporaryDir fresh, demo;
    shell::StartOptions o;
    o.dataFolder = fresh.path();
    // An empty result means that the folder was prepared.
    ASSERT_TRUE(shell::prepareData(o).isEmpty());
    platform::data::Connection main;
    main.Open(velmar_test::texts::SqlConnStr);
    EXPECT_EQ(main.database().tables().filter(QStringLiteral("company")), QStringList()) << "no particulars in the store";
    main.Close();
    shell::loadParticulars();
    EXPECT_TRUE(shell::particulars().isEmpty());
    EXPECT_EQ(shell::Manager_Name, QString());

    o.dataFolder = demo.path();
    o.demo = true;
    ASSERT_TRUE(shell::prepareData(o).isEmpty());
    shell::loadParticulars();
    // The demo must have a value for every known key, so a key added later needs a demo value as
    // well.
    for (const QString& key : shell::particularKeys())
        EXPECT_FALSE(shell::particular(key).isEmpty()) << key.toStdString();
    EXPECT_EQ(shell::Manager_Name, shell::particular(QStringLiteral("manager")));
    EXPECT_FALSE(shell::Manager_Name.isEmpty());

    // An office's own file is never replaced by the demo's.
    const velmar_test::OfficeParticulars office(fresh.path(), velmar_test::kOfficeParticulars, false);
    // o.demo is still true from above, so the demo's preparation now runs on a folder that already
    // has a file. The bytes must be the same afterwards.
    o.dataFolder = fresh.path();
    ASSERT_TRUE(shell::prepareData(o).isEmpty());
    EXPECT_EQ(fileOf(fresh.path()), velmar_test::kOfficeParticulars);
    platform::data::setDataFolder(previous);
}

using ParticularsAtStart = ShellTest;

TEST_F(ParticularsAtStart, TheLettersSignatoryAndAddressesAreTheOfficesFromSignIn)
{
    const velmar_test::OfficeParticulars office(stores.folder(), velmar_test::kOfficeParticulars, false);
    // Cleared first, so the name found below was set by this sign-in and not left over from an
    // earlier test.
    shell::Manager_Name.clear();
    ASSERT_NE(signIn(QStringLiteral("demo"), QStringLiteral("demo")), nullptr);
    EXPECT_EQ(shell::Manager_Name, QStringLiteral("مهدي نوري"));

    // The request letter, before any ownership form was printed.
    stores.insert(QStringLiteral("kandid"), {{QStringLiteral("kandid_code"), QStringLiteral("0101")},
                                             {QStringLiteral("Kandid_Name"), QStringLiteral("نمايندگي تبريز")}});
    // The letter asks for its values through input boxes, so the five answers are queued before it
    // runs. The first, 0101, is the code of the row inserted above.
    for (const char* answer : {"0101", "3", "12", "1403/01/01", "7"})
        prompter.answerInput(QString::fromUtf8(answer));
    platform::report::Report* letter = platform::report::reports::get(QStringLiteral("ActiveReport50"));
    ASSERT_NE(letter, nullptr);
    // value(0) gives an empty page when nothing was printed, so the label checks fail instead of
    // reading past the end.
    const platform::report::Page& p = letter->run().pages.value(0);
    // The labels combine several values of the office's file: a title before the manager's name, a
    // caption before the address, telephone with fax, and the factory's address with its
    // telephone.
    EXPECT_EQ(p.text("Label14"), QStringLiteral("مدير عامل مهدي نوري"));
    EXPECT_EQ(p.text("Label15"), QStringLiteral("آدرس : تبريز، خيابان امام، پلاك 7"));
    EXPECT_EQ(p.text("Label16"), QStringLiteral("تلفن: 041-3333   فاکس: 041-4444"));
    EXPECT_EQ(p.text("Label17"), QStringLiteral("کارخانه: تبريز، جاده صنعتي   تلفن: 041-5555"));
}
