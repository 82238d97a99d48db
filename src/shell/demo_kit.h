#pragma once
// What the demo data generators share: their random numbers, dates, statements and the made-up
// master data every part of the demo refers to.
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/toolkit/masked_box.h"
#include "shell/module1.h"

#include <QCalendar>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace shell::demo {

// Own generator (splitmix64) so a seed gives the same rows with any standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
    bool chance(int percent) { return range(0, 99) < percent; }
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(range(0, int(v.size()) - 1))]; }

private:
    uint64_t state_;
};

inline const QCalendar& jalali()
{
    static const QCalendar cal(QCalendar::System::Jalali);
    return cal;
}

inline int persianYear(const QDate& d) { return jalali().partsFromDate(d).year; }
inline QDate fromPersian(int y, int m, int d) { return jalali().dateFromParts(y, m, d); }

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using platform::toolkit::kEmptyDate;

// Engine: the product's prefix followed directly by the typed number. Frame: the prefix, one
// blank, the typed number. Both typed numbers are made from the document number, so they are
// unique whenever document numbers are.
inline QString engineNo(const QString& prefix, qint64 docNo) { return prefix + QString::number(7'000'000 + docNo); }
inline QString frameNo(const QString& prefix, qint64 docNo, int year)
{
    return prefix + QLatin1Char(' ') + QString::number(year) + QString::number(docNo).rightJustified(6, QLatin1Char('0'));
}

using platform::data::Connection;
using platform::data::Transaction;

// One INSERT made ready once, run once per row with bound values: the same rows on either store.
class Insert {
public:
    Insert(Connection& db, const QString& table, const QStringList& columns)
        : statement_(db, sql(table, columns)), width_(int(columns.size()))
    {
    }
    void operator()(const QVariantList& values)
    {
        if (values.size() != width_)
            throw platform::Failure(QStringLiteral("demo data: %1 values for %2 columns").arg(values.size()).arg(width_));
        statement_.execute(values);
    }

private:
    static QString sql(const QString& table, const QStringList& columns)
    {
        QStringList marks;
        for (int i = 1; i <= columns.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    platform::data::PreparedStatement statement_;
    int width_;
};

// The rows of a query with values bound to ?1, ?2, ...: the demo's look-ups are a handful of rows.
inline std::vector<QVariantList> rows(Connection& db, const QString& sql, const QVariantList& values = {})
{
    std::vector<QVariantList> out;
    db.query(sql, values, [&out](const QVariantList& row) { out.push_back(row); });
    return out;
}

// ---- master data -------------------------------------------------------------------------

struct Product {
    const char *code, *name, *tafsili, *numbering, *tip, *cylinders, *capacity, *axles, *usage, *fMotor,
        *fShasi, *volume, *fuel, *fileNo, *wheels;
    qint64 price; // unit sale price, rials
};

const Product kProducts[] = {
    {"1101", "ولمار 125 ساده", "ولمار", "72511", "VM125", "1", "2 نفر", "2", "شخصي", "VM125E", "NVM125", "125", "بنزين", "14-2051", "2", 420'000'000},
    {"1102", "ولمار 150 اسپرت", "ولمار", "72515", "VM150", "1", "2 نفر", "2", "شخصي", "VM150E", "NVM150", "150", "بنزين", "14-2052", "2", 560'000'000},
    {"1201", "ولمار 200 تريل", "ولمار", "72520", "VT200", "1", "2 نفر", "2", "شخصي", "VT200E", "NVT200", "200", "بنزين", "14-2053", "2", 780'000'000},
    {"2101", "ولمار سه چرخ باري 200", "ولمار", "73520", "VB200", "1", "1 نفر", "2", "باري", "VB200E", "NVB200", "200", "بنزين", "14-2054", "3", 950'000'000},
};

struct Code { const char *code, *name; };
const Code kColors[] = {{"01", "سفيد"}, {"02", "مشكي"}, {"03", "قرمز"}, {"04", "آبي"}, {"05", "نقره اي"}};
const Code kDesigns[] = {{"10", "ساده"}, {"20", "اسپرت"}, {"30", "كلاسيك"}};
const Code kOffices[] = {{"101", "راهور تهران"}, {"102", "راهور البرز"}, {"103", "راهور اصفهان"}, {"104", "راهور خراسان رضوي"}};

struct Serial { const char *code, *name, *province, *city, *officer; };
const Serial kSerials[] = {
    {"011", "ايران 11", "تهران", "تهران", "سرهنگ مرادي"},
    {"022", "ايران 22", "تهران", "تهران", "سرهنگ مرادي"},
    {"068", "ايران 68", "البرز", "كرج", "سرهنگ كاظمي"},
    {"013", "ايران 13", "اصفهان", "اصفهان", "سرهنگ نيكنام"},
    {"036", "ايران 36", "خراسان رضوي", "مشهد", "سرهنگ توكلي"},
};

struct Dealer {
    const char *code, *name, *address, *tel, *fax, *email, *ecCode, *ledger, *shop, *postCode, *regNo, *regDate, *branch, *city;
    int serial; // plate series of the dealer's region (index into kSerials)
    int office; // traffic-police office of the region (index into kOffices)
};
const Dealer kDealers[] = {
    {"1001", "علي رضايي", "تهران، خيابان آزادي، پلاك 120", "021-66001234", "021-66001235", "rezaei@example.ir", "411122223333", "2101001", "موتور رضايي", "1345678901", "45123", "1385/04/12", "0101", "تهران", 0, 0},
    {"1002", "محمد كريمي", "تهران، خيابان پيروزي، پلاك 45", "021-77452310", "021-77452311", "karimi@example.ir", "411155556666", "2101002", "فروشگاه كريمي", "1711844321", "51877", "1388/09/03", "0101", "تهران", 1, 0},
    {"1003", "حسين موسوي", "كرج، بلوار جمهوري، پلاك 8", "026-32214455", "026-32214456", "mousavi@example.ir", "411177778888", "2101003", "موتور البرز", "3146733511", "10344", "1390/02/20", "0102", "كرج", 2, 1},
    {"1004", "مهدي صادقي", "اصفهان، خيابان چهارباغ، پلاك 210", "031-32228899", "031-32228800", "sadeghi@example.ir", "411199990000", "2101004", "نقش جهان موتور", "8173915411", "2290", "1391/06/15", "0102", "اصفهان", 3, 2},
    {"1005", "رضا جعفري", "مشهد، بلوار وكيل آباد، پلاك 33", "051-38812345", "051-38812346", "jafari@example.ir", "411133334444", "2101005", "توس موتور", "9188754321", "30871", "1392/11/01", "0101", "مشهد", 4, 3},
    {"1006", "سعيد نوري", "تهران، خيابان وليعصر، پلاك 900", "021-88776655", "021-88776656", "nouri@example.ir", "411166667777", "2101006", "موتور نوري", "1517653211", "60122", "1395/01/28", "0101", "تهران", 0, 0},
};

inline const char* kFirstNames[] = {"علي", "محمد", "رضا", "حسين", "مهدي", "حميد", "زهرا", "فاطمه", "مريم", "سارا", "امير", "ناصر"};
inline const char* kLastNames[] = {"احمدي", "كريمي", "رضايي", "موسوي", "حسيني", "نوري", "صادقي", "جعفري", "اكبري", "قاسمي", "محمدي", "رحيمي"};
inline const char* kJobs[] = {"آزاد", "كارمند", "كارگر", "كشاورز", "راننده", "فروشنده"};
inline const char* kDrivers[] = {"اكبر قاسمي", "يوسف اميري", "جواد رحيمي", "مجيد نيك پور"};
inline const char* kTrucks[] = {"كاميون", "خاور", "كاميونت"};
inline const char* kPayTypes[] = {"چك", "نقد", "حواله"};
// Accessories of the waybill window, by number (number 15 ends with its blank).
inline const char* kAccessories[17] = {"باطري", "كمر بند باطري", "جك بغل", "فنر جك بغل", "ميل ركاب", "كيسه آچار با متعلقات", "لاستيك ركاب",
                                "گل پخش كن", "پيچ آلات", "كاور", "آينه", "كلاه ايمني", "قفل پا شاخ", "ترك بند", "جك تعويض چرخ ", "زاپاس", "آچار چرخ"};

template <class T, size_t N> int count(const T (&)[N]) { return int(N); }

} // namespace shell::demo
