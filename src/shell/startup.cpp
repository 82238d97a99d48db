/*
 * Prepares a start, from the command line to opened and upgraded stores. prepareData() settles the
 * folder, sets up the stores on the chosen server, fills the shared connection texts, repairs the
 * user data and, when asked, seeds the demo. It returns an empty text on success and otherwise the
 * message to show. The order matters: the connection texts are built from the data layer's server
 * choice, and the connections opened here take those texts.
 */
#include "shell/startup.h"
#include "shell/user_store.h"
#include "shell/demo_data.h"
#include "shell/module1.h"
#include "shell/particulars.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/store_setup.h"
#include "platform/data/stores.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QProgressDialog>

#include <memory>

namespace shell {

StartOptions parseArguments(const QStringList& args)
{
    StartOptions o;
    // Starts at 1 because the first argument is the program itself. A repeated option keeps its
    // last value, unknown ones are ignored, and so is "--data" or "--server" with nothing after
    // it.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--data" && i + 1 < args.size())
            o.dataFolder = args[++i];
        else if (args[i].startsWith(u"--data="))
            o.dataFolder = args[i].mid(7);
        else if (args[i] == u"--server" && i + 1 < args.size())
            o.server = args[++i];
        else if (args[i].startsWith(u"--server="))
            o.server = args[i].mid(9);
        else if (args[i] == u"--demo")
            o.demo = true;
    }
    return o;
}

// The command line wins over the environment variable, and that over the settings file in the data
// folder. Blank values count as not given, and an empty result means that no server is named.
QString chooseServer(const StartOptions& options, const QString& folder)
{
    if (!options.server.trimmed().isEmpty())
        return options.server.trimmed();
    const QString fromEnvironment = qEnvironmentVariable("VELMAR_SERVER").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return readSettings(QDir(folder).filePath(kServerSettingsFile)).value(QStringLiteral("server"));
}

// Goes by parts of family names, case included, among the fonts that Qt lists for the Arabic
// script.
bool persianFontInstalled()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::Arabic);
    for (const QString& f : families)
        if (f.contains(u"Arabic") || f.contains(u"Naskh") || f.contains(u"Persian") || f.contains(u"Vazir"))
            return true;
    return false;
}

void setStoreTexts()
{
    Mdb_Path = QStringLiteral("e:\\data\\reror_varek.mdb");
    Company_Title = QStringLiteral("شركت زلوران");
    // The office's database server, where the installation names one, stands for the host and
    // its instance; the connections go there through the data layer's choice, not this text.
    const QString server = platform::data::serverConnection();
    // Built afresh on each call, so it must run again once the server choice has changed.
    Sql_ConnStr = QStringLiteral("SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info= 0;"
                                 "Initial Catalog=Velmar_Sana;Data Source=")
                  + (server.isEmpty() ? QStringLiteral("SALESSERVER") + QStringLiteral("\\VELMARNEW") : server);
}

void setAccessTexts()
{
    Jet_ConnStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + Mdb_Path
                  + QStringLiteral(";Mode=ReadWrite;Persist Security Info=False");
    // Dropping four characters removes the ".mdb" ending, so the path must end in a three-letter
    // extension.
    Dao_Connect = QStringLiteral(";database=") + Mdb_Path.left(Mdb_Path.size() - 4)
                  + QStringLiteral(";pwd=") + QStringLiteral("kov7302") + QStringLiteral(";");
}

// The order is fixed: the Access texts are composed from Mdb_Path, which setStoreTexts() assigns.
void setConnectionTexts()
{
    setStoreTexts();
    setAccessTexts();
}

// Uses Mdb_Path as it is at the call, so setStoreTexts() must have run before.
QString mdbConnText()
{
    return QStringLiteral("MSDASQL.1;Persist Security Info=False;Extended Properties=DSN=MS Access Database;DBQ=")
           + Mdb_Path
           + QStringLiteral(";DriverId=281;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;;PWD=")
           + QStringLiteral("kov7302") + QStringLiteral(";") + QStringLiteral(";UID=admin;");
}

QString prepareData(const StartOptions& options)
{
    namespace data = platform::data;
    const QString folder = options.dataFolder.isEmpty() ? data::defaultDataFolder()
                                                        : QDir(options.dataFolder).absolutePath();
    data::setDataFolder(folder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("پوشه داده ها ساخته نشد:\n%1").arg(folder);
    // A register of many years gains its search indexes on the first start of this version:
    // the user sees why the program takes a while, not a window that does not come.
    std::unique_ptr<QProgressDialog> notice;
    // The callback holds a reference to the local `notice`, so it must not outlive this function.
    data::setUpgradeProgress([&notice](const QString& text, double done) {
        // Without a widgets application, as in a console run, no dialog can be made and progress
        // is ignored.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Reaching 1.0 closes the dialog; a later upgrade step reporting less opens a new one.
        if (done >= 1.0) {
            notice.reset();
            return;
        }
        if (!notice) {
            notice = std::make_unique<QProgressDialog>(text, QString(), 0, 100);
            notice->setWindowModality(Qt::ApplicationModal);
            notice->setMinimumDuration(0);
            notice->show();
        }
        // A share of 0.42 shows as 42 of 100. Events are processed by hand because the event loop
        // does not get control back during the upgrade, and the dialog would not repaint.
        notice->setValue(int(done * 100));
        QCoreApplication::processEvents();
    });
    // Declared after `notice`, so it is destroyed first: the callback is removed on every way out
    // before the dialog it refers to goes.
    struct Unhook {
        ~Unhook() { platform::data::setUpgradeProgress({}); }
    } unhook;
    try {
        // Comes before any connection is opened, since the stores must be set up first.
        data::StoreSetup stores(folder, chooseServer(options, folder));
        {
            // A user half written when the program last stopped is made whole; a menu item this
            // version brings has its rights rows before anyone signs in.
            setConnectionTexts();
            // Lives in its own block, so this connection is gone before the demo branch opens its
            // own.
            data::Connection side;
            side.Open(mdbConnText());
            users::repairUsers(side);
            users::catalogueMenu(side);
        }
        // Runs after the user repair, on fresh connections to both stores. The demo's particulars
        // reach the prints only if loadParticulars() runs after this.
        if (options.demo) {
            setConnectionTexts();
            data::Connection main, side;
            main.Open(Sql_ConnStr);
            side.Open(mdbConnText());
            seedDemo(main, side);
            stores.analyze();
            if (!writeDemoParticulars(folder))
                return QStringLiteral("مشخصات نمونه شرکت در پوشه داده ها نوشته نشد:\n%1").arg(folder);
        }
    } catch (const platform::Failure& f) {
        // Only platform::Failure becomes a message here; another kind of exception passes on to
        // the caller.
        return QStringLiteral("بانک اطلاعات باز نشد:\n%1").arg(f.message());
    }
    return {};
}

} // namespace shell
