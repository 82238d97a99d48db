#include "shell/demo_data.h"
#include "shell/demo_aftersale.h"
#include "shell/demo_dispatch.h"

#include "platform/core/failure.h"
#include "platform/toolkit/masked_box.h"

#include <QCalendar>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace shell {
namespace {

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

const QCalendar& jalali()
{
    static const QCalendar cal(QCalendar::System::Jalali);
    return cal;
}

QString persian(const QDate& d)
{
    const auto p = jalali().partsFromDate(d);
    return QStringLiteral("%1/%2/%3")
        .arg(p.year, 4, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'));
}

int persianYear(const QDate& d) { return jalali().partsFromDate(d).year; }
QDate fromPersian(int y, int m, int d) { return jalali().dateFromParts(y, m, d); }

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using platform::toolkit::kEmptyDate;

// Engine: the product's prefix followed directly by the typed number. Frame: the prefix, one
// blank, the typed number. Both typed numbers are made from the document number, so they are
// unique whenever document numbers are.
QString engineNo(const QString& prefix, qint64 docNo) { return prefix + QString::number(7'000'000 + docNo); }
QString frameNo(const QString& prefix, qint64 docNo, int year)
{
    return prefix + QLatin1Char(' ') + QString::number(year) + QString::number(docNo).rightJustified(6, QLatin1Char('0'));
}

class Transaction {
public:
    explicit Transaction(QSqlDatabase& db) : db_(db)
    {
        if (!db_.transaction())
            throw platform::Failure(db_.lastError().text());
    }
    ~Transaction()
    {
        if (!done_)
            db_.rollback();
    }
    void commit()
    {
        if (!db_.commit())
            throw platform::Failure(db_.lastError().text());
        done_ = true;
    }

private:
    QSqlDatabase& db_;
    bool done_ = false;
};

// One prepared INSERT, executed once per row with bound values.
class Insert {
public:
    Insert(QSqlDatabase& db, const QString& table, const QStringList& columns) : query_(db), width_(int(columns.size()))
    {
        QStringList marks;
        for (int i = 0; i < width_; ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (!query_.prepare(sql))
            throw platform::Failure(query_.lastError().text());
    }
    void operator()(const QVariantList& values)
    {
        if (values.size() != width_)
            throw platform::Failure(QStringLiteral("demo data: %1 values for %2 columns").arg(values.size()).arg(width_));
        for (int i = 0; i < width_; ++i)
            query_.bindValue(i, values[i]);
        if (!query_.exec())
            throw platform::Failure(query_.lastError().text());
    }

private:
    QSqlQuery query_;
    int width_;
};

QVariant scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw platform::Failure(q.lastError().text());
    return q.next() ? q.value(0) : QVariant();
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

const char* kFirstNames[] = {"علي", "محمد", "رضا", "حسين", "مهدي", "حميد", "زهرا", "فاطمه", "مريم", "سارا", "امير", "ناصر"};
const char* kLastNames[] = {"احمدي", "كريمي", "رضايي", "موسوي", "حسيني", "نوري", "صادقي", "جعفري", "اكبري", "قاسمي", "محمدي", "رحيمي"};
const char* kJobs[] = {"آزاد", "كارمند", "كارگر", "كشاورز", "راننده", "فروشنده"};
const char* kDrivers[] = {"اكبر قاسمي", "يوسف اميري", "جواد رحيمي", "مجيد نيك پور"};
const char* kTrucks[] = {"كاميون", "خاور", "كاميونت"};
const char* kPayTypes[] = {"چك", "نقد", "حواله"};
// Accessories of the waybill window, by number (number 15 ends with its blank).
const char* kAccessories[17] = {"باطري", "كمر بند باطري", "جك بغل", "فنر جك بغل", "ميل ركاب", "كيسه آچار با متعلقات", "لاستيك ركاب",
                                "گل پخش كن", "پيچ آلات", "كاور", "آينه", "كلاه ايمني", "قفل پا شاخ", "ترك بند", "جك تعويض چرخ ", "زاپاس", "آچار چرخ"};

template <class T, size_t N> int count(const T (&)[N]) { return int(N); }

// ---- the demo's motorcycles --------------------------------------------------------------

struct Moto {
    qint64 docNo = 0;
    QDate made;
    int product = 0, color = 0, design = 0;
    QString note;
    bool plated = false;
    QDate fixed;
    int serial = 0, office = 0;
    QString pelak, fishNo, fish;
    QString orderNo, barname;
    bool sailled = false;
    qint64 price = 0, priceSabt = 0;
    int waybill = -1; // index into the demo's waybills
    int dealer = -1;
};

struct Line {
    int product, design, color, amount;
    qint64 unit, unitSabt;
};

struct Order {
    QString no;
    QDate date;
    int dealer;
    std::vector<Line> lines;
};

struct Waybill {
    QString orderNo, barNo;
    QDate date;
    int count = 0;
};

QString personName(Rng& rng) { return u(kFirstNames[rng.range(0, count(kFirstNames) - 1)]) + QLatin1Char(' ') + u(kLastNames[rng.range(0, count(kLastNames) - 1)]); }
QString digits(Rng& rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char('0' + rng.range(i == 0 ? 1 : 0, 9)));
    return s;
}

void seedMaster(QSqlDatabase& db)
{
    Insert produce(db, QStringLiteral("produce"),
                   {"pro_code", "Pro_Name", "tafsili", "nombering_code", "tip", "cilandr", "capacity", "mehvar", "karbari", "F_motor",
                    "F_shasi", "CylinderCapacity", "FuelType", "DocNo", "WNo"});
    for (const auto& p : kProducts)
        produce({u(p.code), u(p.name), u(p.tafsili), u(p.numbering), u(p.tip), u(p.cylinders), u(p.capacity), u(p.axles), u(p.usage),
                 u(p.fMotor), u(p.fShasi), u(p.volume), u(p.fuel), u(p.fileNo), u(p.wheels)});

    Insert color(db, QStringLiteral("color"), {"color_code", "color_name"});
    for (const auto& c : kColors)
        color({u(c.code), u(c.name)});
    Insert design(db, QStringLiteral("design"), {"design_code", "Design_Name"});
    for (const auto& c : kDesigns)
        design({u(c.code), u(c.name)});
    Insert rahvar(db, QStringLiteral("rahvar"), {"rahvar_code", "rahvar_name"});
    for (const auto& c : kOffices)
        rahvar({u(c.code), u(c.name)});
    Insert serial(db, QStringLiteral("serial"), {"serial_code", "serial_Name", "ostan", "city_name", "officer"});
    for (const auto& s : kSerials)
        serial({u(s.code), u(s.name), u(s.province), u(s.city), u(s.officer)});

    Insert kandid(db, QStringLiteral("kandid"),
                  {"kandid_code", "Kandid_Name", "Address", "tel", "fax", "email", "ec_code", "tafsili", "market", "PostCode", "RegNo",
                   "RegDate", "Branch"});
    for (const auto& d : kDealers)
        kandid({u(d.code), u(d.name), u(d.address), u(d.tel), u(d.fax), u(d.email), u(d.ecCode), u(d.ledger), u(d.shop), u(d.postCode),
                u(d.regNo), u(d.regDate), u(d.branch)});
}

std::vector<Moto> makeMotorcycles(Rng& rng, const QDate& first, const QDate& last)
{
    std::vector<Moto> motos;
    qint64 docNo = 24001;
    for (QDate day = first; day <= last; day = day.addDays(rng.range(5, 8))) {
        if (day.dayOfWeek() == Qt::Friday)
            day = day.addDays(1);
        const int product = rng.range(0, count(kProducts) - 1);
        const int batch = rng.range(3, 5);
        for (int i = 0; i < batch; ++i) {
            Moto m;
            m.docNo = docNo++;
            m.made = day;
            m.product = rng.chance(70) ? product : rng.range(0, count(kProducts) - 1);
            m.color = rng.range(0, count(kColors) - 1);
            m.design = rng.range(0, count(kDesigns) - 1);
            if (rng.chance(10))
                m.note = u("آماده تحويل");
            motos.push_back(m);
        }
    }
    return motos;
}

// Orders are made from the stock on hand at their date, and their motorcycles are put on
// waybills of at most 8 each (at most 30 per order).
void makeOrders(Rng& rng, std::vector<Moto>& motos, std::vector<Order>& orders, std::vector<Waybill>& waybills, const QDate& first, const QDate& last)
{
    int barSeq = 1;
    const int orderCount = 9;
    const qint64 span = first.daysTo(last);
    for (int k = 0; k < orderCount; ++k) {
        Order o;
        o.no = QString::number(1201 + k);
        o.date = first.addDays(60 + (span - 90) * k / orderCount);
        o.dealer = k % count(kDealers);

        std::map<std::tuple<int, int, int>, std::vector<Moto*>> stock;
        for (auto& m : motos)
            if (m.orderNo.isEmpty() && m.made <= o.date.addDays(-2))
                stock[{m.product, m.design, m.color}].push_back(&m);
        std::vector<std::vector<Moto*>*> groups;
        for (auto& [key, list] : stock)
            groups.push_back(&list);
        std::sort(groups.begin(), groups.end(), [](auto* a, auto* b) { return a->size() > b->size(); });

        std::vector<Moto*> sent;
        for (size_t g = 0; g < groups.size() && g < 3 && sent.size() < 30; ++g) {
            auto& list = *groups[g];
            const Moto& sample = *list.front();
            const Product& p = kProducts[sample.product];
            Line line{sample.product, sample.design, sample.color, rng.range(4, 10), p.price, p.price * 9 / 10};
            o.lines.push_back(line);
            // The last order is still open: part of it is not delivered yet.
            const int deliver = std::min({int(list.size()), k == orderCount - 1 ? line.amount / 2 : line.amount, 30 - int(sent.size())});
            for (int i = 0; i < deliver; ++i) {
                list[size_t(i)]->price = line.unit;
                list[size_t(i)]->priceSabt = line.unitSabt;
                sent.push_back(list[size_t(i)]);
            }
        }
        for (size_t i = 0; i < sent.size(); i += 8) {
            Waybill w;
            w.orderNo = o.no;
            w.barNo = QString::number(barSeq++);
            w.date = o.date.addDays(3 + qint64(i / 8) * 5);
            for (size_t j = i; j < std::min(sent.size(), i + 8); ++j) {
                Moto& m = *sent[j];
                m.orderNo = o.no;
                m.barname = w.barNo;
                m.sailled = true;
                m.waybill = int(waybills.size());
                m.dealer = o.dealer;
                ++w.count;
            }
            waybills.push_back(w);
        }
        orders.push_back(o);
    }
}

void makePlates(Rng& rng, std::vector<Moto>& motos, const QDate& last)
{
    int plate = 0;
    for (auto& m : motos) {
        const QDate fixed = m.made.addDays(rng.range(10, 40));
        // Dealers' motorcycles get their plates in the dealer's region; some stay unplated.
        if (fixed > last || !rng.chance(m.dealer >= 0 ? 85 : 45))
            continue;
        m.plated = true;
        m.fixed = fixed;
        m.serial = m.dealer >= 0 ? kDealers[m.dealer].serial : rng.range(0, count(kSerials) - 1);
        m.office = m.dealer >= 0 ? kDealers[m.dealer].office : rng.range(0, count(kOffices) - 1);
        m.pelak = QString::number(12'340'000 + (++plate) * 137);
        m.fishNo = digits(rng, 6);
        m.fish = digits(rng, 7);
    }
}

void writeMotorcycles(QSqlDatabase& db, const std::vector<Moto>& motos)
{
    Insert daily(db, QStringLiteral("daily_make"),
                 {"doc_no", "DocInt", "make_date", "pro_code", "motor_No", "Cover_No", "Color", "design", "Model", "note", "Pelak",
                  "Pelak_serial", "Fix_Date", "Fish_No", "Fish", "Fish_Date", "rahvar_code", "order_no", "Sailled", "barname", "batel",
                  "Price", "Price_Sabt"});
    for (const auto& m : motos) {
        const Product& p = kProducts[m.product];
        const int year = persianYear(m.made);
        const QVariant none;
        daily({QString::number(m.docNo), m.docNo, persian(m.made), u(p.code), engineNo(u(p.fMotor), m.docNo),
               frameNo(u(p.fShasi), m.docNo, year), u(kColors[m.color].code), u(kDesigns[m.design].code), QString::number(year), m.note,
               m.plated ? QVariant(m.pelak) : none, m.plated ? QVariant(u(kSerials[m.serial].name)) : none,
               m.plated ? QVariant(persian(m.fixed)) : none, m.plated ? QVariant(m.fishNo) : none, m.plated ? QVariant(m.fish) : none,
               m.plated ? QVariant(persian(m.fixed.addDays(-2))) : none, m.plated ? QVariant(u(kOffices[m.office].code)) : none,
               m.orderNo.isEmpty() ? none : QVariant(m.orderNo), m.sailled ? 1 : 0, m.barname.isEmpty() ? none : QVariant(m.barname), 0,
               m.price ? QVariant(m.price) : none, m.priceSabt ? QVariant(m.priceSabt) : none});
    }
}

void writeOrders(Rng& rng, QSqlDatabase& db, const std::vector<Order>& orders, const std::vector<Waybill>& waybills)
{
    Insert orderr(db, QStringLiteral("orderr"), {"order_no", "order_date", "kandid_code", "city", "tel", "Address", "atf"});
    Insert majore2(db, QStringLiteral("majore2"),
                   {"order_no", "design", "pro_code", "Color", "amount", "note", "price_unit", "price_unit_sabt", "price_sum", "price_sum_sabt"});
    Insert payment(db, QStringLiteral("payment"), {"order_no", "Price_Payment", "Pay_No", "Pay_Type", "SarResid", "note"});
    for (const auto& o : orders) {
        const Dealer& d = kDealers[o.dealer];
        orderr({o.no, persian(o.date), u(d.code), u(d.city), u(d.tel), u(d.address), QStringLiteral("%1/%2").arg(o.no).arg(rng.range(10, 99))});
        qint64 value = 0;
        for (const auto& l : o.lines) {
            majore2({o.no, u(kDesigns[l.design].code), u(kProducts[l.product].code), u(kColors[l.color].code), l.amount, QString(), l.unit,
                     l.unitSabt, l.unit * l.amount, l.unitSabt * l.amount});
            value += l.unit * l.amount;
        }
        // A deposit with the order, then a cheque for most of the rest.
        const qint64 cash = value / 10 / 1'000'000 * 1'000'000;
        payment({o.no, cash, digits(rng, 8), u(kPayTypes[1]), kEmptyDate, u("پيش پرداخت")});
        if (rng.chance(75))
            payment({o.no, (value - cash) * rng.range(50, 90) / 100 / 1'000'000 * 1'000'000, digits(rng, 6), u(kPayTypes[0]),
                     persian(o.date.addDays(rng.range(30, 90))), QString()});
    }

    QStringList columns{"order_no", "bar_no", "bar_date", "driver_name", "trans_type", "trans_no", "kart", "sanad", "bime", "garanti", "k_haml", "note"};
    for (int i = 1; i <= 17; ++i)
        columns << QStringLiteral("yadaki%1").arg(i);
    for (int i = 1; i <= 17; ++i)
        columns << QStringLiteral("yadaki_amount%1").arg(i);
    Insert orderBar(db, QStringLiteral("order_bar"), columns);
    for (const auto& w : waybills) {
        const QString n = QString::number(w.count);
        QVariantList row{w.orderNo, w.barNo, persian(w.date), u(kDrivers[rng.range(0, count(kDrivers) - 1)]),
                         u(kTrucks[rng.range(0, count(kTrucks) - 1)]),
                         QStringLiteral("%1 ع %2 ايران %3").arg(rng.range(11, 99)).arg(rng.range(111, 999)).arg(rng.range(10, 99)), n, n, n, n,
                         QString::number(rng.range(15, 60) * 100'000), QString()};
        // Batteries, mirrors and tool bags travel with every motorcycle, helmets sometimes.
        QVariantList names, amounts;
        for (int i = 0; i < 17; ++i) {
            const bool sent = i == 0 || i == 5 || i == 10 || (i == 11 && rng.chance(50));
            names << (sent ? QVariant(u(kAccessories[i])) : QVariant());
            amounts << (sent ? n : QString());
        }
        orderBar(row + names + amounts);
    }
}

void writeBuyers(Rng& rng, QSqlDatabase& db, const std::vector<Moto>& motos, const std::vector<Waybill>& waybills, const QDate& last)
{
    QStringList columns{"doc_no", "Buy_Name", "Buy_Father", "Buy_National_Code", "Buy_ID_No", "Buy_Reg_Date", "Buy_Sodor", "Buy_Address",
                        "Buy_Job", "Buy_Tel", "Buy_Pro_Code", "SodorDate", "BirthPlace", "CellPhone"};
    // The paperwork steps in the order they are usually done.
    const QStringList steps{"completed_sanad_empty", "completed", "sodor_kart", "kart_kandid", "kart_bime", "bime_kandid", "completed_sanad", "kart_oil"};
    const QStringList stepDates{"completed_date_sanad_empty", "completed_date", "sodor_kart_date", "kart_kandid_date", "kart_bime_date",
                                "bime_kandid_date", "completed_date_sanad", "kart_oil_date"};
    Insert buy(db, QStringLiteral("buy"), columns + steps + stepDates);
    Insert garanty(db, QStringLiteral("garanty"),
                   {"motor_no", "cover_no", "doc_no", "Pelak", "Pelak_Serial", "Garanty", "Date", "sharp_card", "sharp_Date", "recive_card", "recive_Date"});
    Insert bime(db, QStringLiteral("bime"), {"doc_no", "bime", "bime_date"});
    QSqlQuery sale(db);
    if (!sale.prepare(QStringLiteral("UPDATE daily_make SET darkhast = ? WHERE doc_no = ?")))
        throw platform::Failure(sale.lastError().text());

    for (const auto& m : motos) {
        if (!m.plated || m.waybill < 0 || !rng.chance(55))
            continue;
        const QDate sold = std::max(m.fixed, waybills[size_t(m.waybill)].date).addDays(rng.range(1, 10));
        if (sold > last)
            continue;
        const QString doc = QString::number(m.docNo);
        const Dealer& d = kDealers[m.dealer];
        const QDate born = fromPersian(rng.range(1340, 1382), rng.range(1, 12), rng.range(1, 29));
        QVariantList row{doc, personName(rng), u(kFirstNames[rng.range(0, 5)]), digits(rng, 10), QString::number(rng.range(1, 99999)),
                         persian(born), u(d.city), u(d.city) + u("، محله ") + QString::number(rng.range(1, 20)) + u("، پلاك ") + QString::number(rng.range(1, 300)),
                         u(kJobs[rng.range(0, count(kJobs) - 1)]), u(d.tel).left(4) + digits(rng, 8), digits(rng, 10),
                         persian(born.addDays(rng.range(400, 6000))), u(d.city), QStringLiteral("09") + digits(rng, 9)};
        const int done = rng.range(1, int(steps.size()));
        QVariantList flags, dates;
        for (int i = 0; i < steps.size(); ++i) {
            flags << (i < done ? 1 : 0);
            dates << (i < done ? persian(std::min(last, sold.addDays(i * 7))) : kEmptyDate);
        }
        buy(row + flags + dates);

        const Product& p = kProducts[m.product];
        const int year = persianYear(m.made);
        const bool used = rng.chance(15), smart = rng.chance(60), card = done > 2;
        garanty({engineNo(u(p.fMotor), m.docNo), frameNo(u(p.fShasi), m.docNo, year), doc, m.pelak, u(kSerials[m.serial].name), used ? 1 : 0,
                 used ? persian(std::min(last, sold.addDays(60))) : kEmptyDate, smart ? 1 : 0,
                 smart ? persian(std::min(last, sold.addDays(20))) : kEmptyDate, card ? 1 : 0,
                 card ? persian(std::min(last, sold.addDays(25))) : kEmptyDate});
        const bool insured = done > 4;
        bime({doc, insured ? 1 : 0, insured ? persian(std::min(last, sold.addDays(28))) : QString()});

        sale.bindValue(0, rng.chance(70) ? digits(rng, 4) : QStringLiteral("0"));
        sale.bindValue(1, doc);
        if (!sale.exec())
            throw platform::Failure(sale.lastError().text());
    }
}

void addUser(QSqlDatabase& db, const QString& table, const QString& name, const QString& password)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE username = ? AND password = ?").arg(table));
    q.addBindValue(name);
    q.addBindValue(password);
    if (!q.exec() || !q.next())
        throw platform::Failure(q.lastError().text());
    if (q.value(0).toInt() == 0)
        Insert(db, table, {"username", "password"})({name, password});
}

} // namespace

void seedDemo(QSqlDatabase& mainDb, QSqlDatabase& sideDb)
{
    {
        Transaction tx(mainDb);
        const bool fresh = scalar(mainDb, QStringLiteral("SELECT (SELECT count(*) FROM produce) + (SELECT count(*) FROM daily_make)")).toInt() == 0;
        if (fresh) {
            Rng rng(1402);
            const QDate first = fromPersian(1402, 2, 2), last = fromPersian(1403, 11, 10);
            seedMaster(mainDb);
            std::vector<Moto> motos = makeMotorcycles(rng, first, last);
            std::vector<Order> orders;
            std::vector<Waybill> waybills;
            makeOrders(rng, motos, orders, waybills, first, last);
            makePlates(rng, motos, last);
            writeMotorcycles(mainDb, motos);
            writeOrders(rng, mainDb, orders, waybills);
            writeBuyers(rng, mainDb, motos, waybills, last);
            seedInvoices(mainDb);
            seedDispatchDemo(mainDb);
        }
        // No user_Access row: nothing is denied.
        addUser(mainDb, QStringLiteral("password"), QStringLiteral("demo"), QStringLiteral("demo"));
        tx.commit();
    }
    Transaction tx(sideDb);
    addUser(sideDb, QStringLiteral("password_"), QStringLiteral("demo"), QStringLiteral("demo"));
    tx.commit();
}

void generateProduction(QSqlDatabase& mainDb, int rows, unsigned seed)
{
    if (rows <= 0)
        return;
    struct Prefixes { QString code, motor, shasi; };
    std::vector<Prefixes> products;
    std::vector<QString> colors, designs, offices, serials;
    auto column = [&](const QString& sql) {
        std::vector<QString> values;
        QSqlQuery q(mainDb);
        if (!q.exec(sql))
            throw platform::Failure(q.lastError().text());
        while (q.next())
            values.push_back(q.value(0).toString());
        return values;
    };
    {
        QSqlQuery q(mainDb);
        if (!q.exec(QStringLiteral("SELECT pro_code, F_motor, F_shasi FROM produce WHERE trim(ifnull(pro_code, '')) <> '' ORDER BY rowid")))
            throw platform::Failure(q.lastError().text());
        while (q.next())
            products.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }
    if (products.empty())
        for (const auto& p : kProducts)
            products.push_back({u(p.code), u(p.fMotor), u(p.fShasi)});
    colors = column(QStringLiteral("SELECT color_code FROM color ORDER BY rowid"));
    designs = column(QStringLiteral("SELECT design_code FROM design ORDER BY rowid"));
    offices = column(QStringLiteral("SELECT rahvar_code FROM rahvar ORDER BY rowid"));
    serials = column(QStringLiteral("SELECT serial_Name FROM serial ORDER BY rowid"));
    if (colors.empty())
        for (const auto& c : kColors) colors.push_back(u(c.code));
    if (designs.empty())
        for (const auto& c : kDesigns) designs.push_back(u(c.code));
    if (offices.empty())
        for (const auto& c : kOffices) offices.push_back(u(c.code));
    if (serials.empty())
        for (const auto& s : kSerials) serials.push_back(u(s.name));

    Transaction tx(mainDb);
    qint64 docNo = 1 + std::max(scalar(mainDb, QStringLiteral("SELECT max(DocInt) FROM daily_make")).toLongLong(),
                                scalar(mainDb, QStringLiteral("SELECT max(cast(doc_no AS INTEGER)) FROM daily_make")).toLongLong());

    Rng rng(0x5EEDull * 1'000'003 + seed);
    // 100 to 160 motorcycles a working day (not Fridays), the last day being 1403/12/25: the
    // day sizes are drawn first so the first day is known.
    const QDate last = fromPersian(1403, 12, 25);
    std::vector<int> perDay;
    for (int sum = 0; sum < rows; sum += perDay.back())
        perDay.push_back(rng.range(100, 160));
    QDate day = last.addDays(1);
    for (size_t n = 0; n < perDay.size(); ++n)
        do
            day = day.addDays(-1);
        while (day.dayOfWeek() == Qt::Friday);
    const QDate plateLimit = last.addDays(-20), dispatchLimit = last.addDays(-10);

    Insert daily(mainDb, QStringLiteral("daily_make"),
                 {"doc_no", "DocInt", "make_date", "pro_code", "motor_No", "Cover_No", "Color", "design", "Model", "note", "Pelak",
                  "Pelak_serial", "Fix_Date", "Fish_No", "Fish", "Fish_Date", "rahvar_code", "order_no", "Sailled", "barname", "batel"});
    const QVariant none;
    qint64 orderNo = 100000 + scalar(mainDb, QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong();
    qint64 barNo = 500000 + orderNo;
    int onOrder = 0, orderSize = 0, onWaybill = 0, waybillSize = 0;
    size_t dayIndex = 0;
    int left = perDay[0], product = 0;
    QString dayText = persian(day), yearText = QString::number(persianYear(day));
    for (int i = 0; i < rows; ++i, ++docNo) {
        if (left == 0) {
            do
                day = day.addDays(1);
            while (day.dayOfWeek() == Qt::Friday);
            left = perDay[++dayIndex];
            dayText = persian(day);
            yearText = QString::number(persianYear(day));
        }
        --left;
        if (i % 40 == 0)
            product = rng.range(0, int(products.size()) - 1);
        const Prefixes& p = products[size_t(rng.chance(85) ? product : rng.range(0, int(products.size()) - 1))];
        const QString typedEngine = QString::number(7'000'000 + docNo);
        const QString typedFrame = yearText + QString::number(docNo).rightJustified(6, QLatin1Char('0'));

        QVariantList row{QString::number(docNo), docNo, dayText, p.code, p.motor.isEmpty() ? typedEngine : p.motor + typedEngine,
                         p.shasi.isEmpty() ? typedFrame : p.shasi + QLatin1Char(' ') + typedFrame, rng.pick(colors), rng.pick(designs),
                         yearText, QString()};
        if (day <= plateLimit && rng.chance(70)) {
            const QDate fixed = day.addDays(rng.range(10, 20));
            row << QString::number(10'000'000 + docNo) << rng.pick(serials) << persian(fixed) << QString::number(rng.range(100000, 999999))
                << QString::number(rng.range(1000000, 9999999)) << persian(fixed.addDays(-2)) << rng.pick(offices);
        } else {
            row << none << none << none << none << none << none << none;
        }
        if (day <= dispatchLimit && rng.chance(60)) {
            // Consecutive dispatched motorcycles fill an order of up to 30, in waybills of up to 10.
            if (orderSize == onOrder) {
                ++orderNo;
                orderSize = 0;
                onOrder = rng.range(10, 30);
                waybillSize = onWaybill;
            }
            if (waybillSize == onWaybill) {
                ++barNo;
                waybillSize = 0;
                onWaybill = rng.range(5, 10);
            }
            ++orderSize;
            ++waybillSize;
            row << QString::number(orderNo) << 1 << QString::number(barNo);
        } else {
            row << none << 0 << none;
        }
        row << 0;
        daily(row);
    }
    tx.commit();
}

} // namespace shell
