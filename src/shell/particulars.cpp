/*
 * Reads "key = value" settings text into a hash with lower-case keys and turns the company file's
 * entries into the texts the prints show. loadParticulars() replaces one hash shared by the whole
 * run, and particular() answers from that hash without touching the file again. The data folder
 * must therefore be chosen before loading, and loading must come before the first print that needs
 * a value.
 */
#include "shell/particulars.h"
#include "shell/module1.h"

#include "platform/data/stores.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <initializer_list>
#include <utility>

namespace shell {

namespace {

// Built on the first call, so it can be used whatever the order in which other globals are
// initialised.
QHash<QString, QString>& shared()
{
    static QHash<QString, QString> values;
    return values;
}

// Parts joined with wide gaps, each with its caption, leaving out those not set.
QString line(std::initializer_list<std::pair<QString, QString>> parts)
{
    QStringList out;
    for (const auto& [caption, value] : parts)
        if (!value.isEmpty())
            out << caption + value;
    return out.join(QStringLiteral("   "));
}

} // namespace

QHash<QString, QString> readSettings(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) // saved by an editor that marks UTF-8
        text.remove(0, 1);
    for (QString row : text.split(u'\n')) {
        row = row.trimmed();
        if (row.isEmpty() || row.startsWith(u'#') || row.startsWith(u';'))
            continue;
        // The row is trimmed already, so a position of 0 means an empty key and -1 no '=' at all;
        // both are skipped. Only the first '=' separates: "a = b=c" gives key "a" and value "b=c".
        const qsizetype eq = row.indexOf(u'=');
        if (eq <= 0)
            continue;
        // A key given twice keeps its last value. Lower-casing here is what lets particular() find
        // a key however the file spells it.
        values.insert(row.left(eq).trimmed().toLower(), row.mid(eq + 1).trimmed());
    }
    return values;
}

const QStringList& particularKeys()
{
    static const QStringList keys{
        QStringLiteral("chairman_first"), QStringLiteral("chairman_last"), QStringLiteral("manager_first"),
        QStringLiteral("manager_last"),   QStringLiteral("address"),       QStringLiteral("address_short"),
        QStringLiteral("tel"),            QStringLiteral("fax"),           QStringLiteral("postal_code"),
        QStringLiteral("reg_no"),         QStringLiteral("reg_date"),      QStringLiteral("factory_address"),
        QStringLiteral("factory_tel"),
    };
    return keys;
}

void loadParticulars()
{
    // The whole hash is replaced, so a missing file leaves it empty and Manager_Name blank.
    shared() = readSettings(QDir(platform::data::dataFolder()).filePath(kParticularsFile));
    Manager_Name = particular(QStringLiteral("manager"));
}

const QHash<QString, QString>& particulars() { return shared(); }

// The composed roles are matched first, exactly as spelled; another role is looked up as a single
// key, lower-cased like the stored ones.
QString particular(const QString& role)
{
    const QHash<QString, QString>& v = shared();
    auto key = [&v](const char* k) { return v.value(QString::fromLatin1(k)); };
    auto name = [&](const char* first, const char* last) {
        // Trimming drops the joining blank when only one of the two names is set, and gives an
        // empty text when neither is.
        return QStringList{key(first), key(last)}.join(u' ').trimmed();
    };
    if (role == u"manager")
        return name("manager_first", "manager_last");
    if (role == u"chairman")
        return name("chairman_first", "chairman_last");
    if (role == u"address_line")
        return line({{QStringLiteral("آدرس : "), key("address")}});
    if (role == u"tel_fax")
        return line({{QStringLiteral("تلفن: "), key("tel")}, {QStringLiteral("فاکس: "), key("fax")}});
    if (role == u"factory_line")
        return line({{QStringLiteral("کارخانه: "), key("factory_address")}, {QStringLiteral("تلفن: "), key("factory_tel")}});
    return v.value(role.toLower());
}

bool writeDemoParticulars(const QString& folder)
{
    const QString path = QDir(folder).filePath(kParticularsFile);
    // An existing file counts as success and is left untouched, so the office's own entries
    // survive a demo start.
    if (QFile::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(
                   "# Made-up particulars of the demo data set. An office writes its own here:\n"
                   "# one \"key = value\" line each; the program reads them when it starts.\n"
                   "chairman_first = محمود\n"
                   "chairman_last = صادقي\n"
                   "manager_first = رضا\n"
                   "manager_last = كاظمي\n"
                   "address = تهران، خيابان آزادي، خيابان شهيد رحيمي، پلاك 14\n"
                   "address_short = تهران، خيابان آزادي، پلاك 14\n"
                   "tel = 66012345\n"
                   "fax = 66012346\n"
                   "postal_code = 1345973411\n"
                   "reg_no = 118532\n"
                   "reg_date = 74/06/21\n"
                   "factory_address = قزوين، شهرك صنعتي البرز، خيابان صنعت 3\n"
                   "factory_tel = 02832223344\n")
                   .toUtf8());
    // QSaveFile puts the file in place only on commit, which also fails after an earlier write
    // error; a half-written file never appears under the final name.
    return file.commit();
}

} // namespace shell
