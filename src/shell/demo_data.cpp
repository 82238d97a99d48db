/*
 * Builds a small made-up data set in memory and writes it to the main store, then makes sure each
 * store has the demo user. Motorcycles come first; makeOrders and makePlates fill in the same Moto
 * objects before the write functions turn them into rows. One Rng is passed through the random
 * steps, so adding, dropping or moving a draw changes the data that follows it. Records refer to
 * each other by position in the kit's arrays and in the waybill vector, so neither may be
 * reordered between the steps.
 */
#include "shell/demo_data.h"
#include "shell/demo_aftersale.h"
#include "shell/demo_dispatch.h"
#include "shell/demo_kit.h"

#include "platform/core/failure.h"
#include "platform/toolkit/masked_box.h"

#include <QCalendar>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace shell {
namespace {
using namespace demo;

// ---- the demo's motorcycles --------------------------------------------------------------

struct Moto {
    // The engine and frame numbers are derived from this number, so it must stay unique.
    // makeMotorcycles counts it up from 24001.
    qint64 docNo = 0;
    QDate made;
    // Positions in kProducts, kColors and kDesigns, not the codes stored in the tables; the write
    // functions look the codes up.
    int product = 0, color = 0, design = 0;
    QString note;
    // Set by makePlates together with fixed, serial, office, pelak, fishNo and fish. While it is
    // false those fields hold only their defaults, and writeMotorcycles stores NULL in their
    // columns.
    bool plated = false;
    QDate fixed;
    int serial = 0, office = 0;
    QString pelak, fishNo, fish;
    // An empty orderNo means the motorcycle is still in stock. makeOrders picks only such ones, so
    // filling it in keeps a motorcycle from being sent twice.
    QString orderNo, barname;
    bool sailled = false;
    // Both prices stay zero until an order delivers the motorcycle; writeMotorcycles stores zero
    // as NULL.
    qint64 price = 0, priceSabt = 0;
    int waybill = -1; // index into the demo's waybills
    // Position in kDealers, or -1 without an order. It is set together with waybill, so a waybill
    // index of zero or more implies a valid dealer.
    int dealer = -1;
};

// The amount is what was ordered. It can be larger than the number delivered, when stock is short
// or the order is the last one.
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
// The first digit is drawn from 1 to 9, so the text never starts with a zero: digits(rng, 6) gives
// 100000 to 999999.
QString digits(Rng& rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char('0' + rng.range(i == 0 ? 1 : 0, 9)));
    return s;
}

void seedMaster(Connection& db)
{
    // Values are matched to columns by position. Insert checks only that the counts agree, so two
    // swapped values would be stored without an error.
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

// Makes batches of 3 to 5 motorcycles every 5 to 8 days, in date order and with consecutive
// document numbers.
std::vector<Moto> makeMotorcycles(Rng& rng, const QDate& first, const QDate& last)
{
    std::vector<Moto> motos;
    qint64 docNo = 24001;
    for (QDate day = first; day <= last; day = day.addDays(rng.range(5, 8))) {
        // A batch that falls on a Friday moves to Saturday, and the next gap is counted from the
        // moved day.
        if (day.dayOfWeek() == Qt::Friday)
            day = day.addDays(1);
        const int product = rng.range(0, count(kProducts) - 1);
        const int batch = rng.range(3, 5);
        for (int i = 0; i < batch; ++i) {
            Moto m;
            m.docNo = docNo++;
            m.made = day;
            // About 70 in 100 share the batch's product. This gives makeOrders larger groups of
            // equal motorcycles to deliver from.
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
        // Spreads the orders evenly, starting 60 days in so that stock exists. With the 648 days
        // seedDemo passes, (648 - 90) / 9 puts them 62 days apart, the last on day 556, which
        // leaves room for its waybills before the end.
        o.date = first.addDays(60 + (span - 90) * k / orderCount);
        o.dealer = k % count(kDealers);

        // Free motorcycles made at least two days before the order, grouped by product, design and
        // colour. The groups hold pointers into motos, so that vector must not grow or be
        // reordered while an order is built.
        std::map<std::tuple<int, int, int>, std::vector<Moto*>> stock;
        for (auto& m : motos)
            if (m.orderNo.isEmpty() && m.made <= o.date.addDays(-2))
                stock[{m.product, m.design, m.color}].push_back(&m);
        std::vector<std::vector<Moto*>*> groups;
        for (auto& [key, list] : stock)
            groups.push_back(&list);
        // Largest groups first, because the order takes its lines from the first three only.
        std::sort(groups.begin(), groups.end(), [](auto* a, auto* b) { return a->size() > b->size(); });

        std::vector<Moto*> sent;
        for (size_t g = 0; g < groups.size() && g < 3 && sent.size() < 30; ++g) {
            auto& list = *groups[g];
            const Moto& sample = *list.front();
            const Product& p = kProducts[sample.product];
            // The second price is nine tenths of the sale price: 420,000,000 gives 378,000,000.
            Line line{sample.product, sample.design, sample.color, rng.range(4, 10), p.price, p.price * 9 / 10};
            o.lines.push_back(line);
            // The last order is still open: part of it is not delivered yet.
            const int deliver = std::min({int(list.size()), k == orderCount - 1 ? line.amount / 2 : line.amount, 30 - int(sent.size())});
            // With 6 in stock and 9 ordered, 6 are delivered and the line keeps its 9. For the
            // last order 9 / 2 allows at most 4.
            for (int i = 0; i < deliver; ++i) {
                list[size_t(i)]->price = line.unit;
                list[size_t(i)]->priceSabt = line.unitSabt;
                sent.push_back(list[size_t(i)]);
            }
        }
        // Cuts the sent motorcycles into waybills of 8, dated 3 days after the order and then 5
        // days apart: 20 motorcycles give 8, 8 and 4 on days 3, 8 and 13.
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
                // The waybill is appended only after this loop, so the current size is the
                // position it will get.
                m.waybill = int(waybills.size());
                m.dealer = o.dealer;
                ++w.count;
            }
            waybills.push_back(w);
        }
        orders.push_back(o);
    }
}

// Must run after makeOrders, because the dealer decides both the chance of a plate and its region.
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
        // The counter rises only for plated motorcycles, so the numbers are distinct and evenly
        // spaced: 12340137, 12340274 and so on.
        m.pelak = QString::number(12'340'000 + (++plate) * 137);
        m.fishNo = digits(rng, 6);
        m.fish = digits(rng, 7);
    }
}

void writeMotorcycles(Connection& db, const std::vector<Moto>& motos)
{
    Insert daily(db, QStringLiteral("daily_make"),
                 {"doc_no", "DocInt", "make_date", "pro_code", "motor_No", "Cover_No", "Color", "design", "Model", "note", "Pelak",
                  "Pelak_serial", "Fix_Date", "Fish_No", "Fish", "Fish_Date", "rahvar_code", "order_no", "Sailled", "barname", "batel",
                  "Price", "Price_Sabt"});
    for (const auto& m : motos) {
        const Product& p = kProducts[m.product];
        // The model year is the Persian year of production and is also part of the frame number.
        // Document 24001 made in 1402 with the prefixes VM125E and NVM125 gets engine
        // VM125E7024001 and frame NVM125 1402024001.
        const int year = persianYear(m.made);
        const QVariant none;
        daily({QString::number(m.docNo), m.docNo, Persian_Date(m.made), u(p.code), engineNo(u(p.fMotor), m.docNo),
               frameNo(u(p.fShasi), m.docNo, year), u(kColors[m.color].code), u(kDesigns[m.design].code), QString::number(year), m.note,
               m.plated ? QVariant(m.pelak) : none, m.plated ? QVariant(u(kSerials[m.serial].name)) : none,
               m.plated ? QVariant(Persian_Date(m.fixed)) : none, m.plated ? QVariant(m.fishNo) : none, m.plated ? QVariant(m.fish) : none,
               m.plated ? QVariant(Persian_Date(m.fixed.addDays(-2))) : none, m.plated ? QVariant(u(kOffices[m.office].code)) : none,
               m.orderNo.isEmpty() ? none : QVariant(m.orderNo), m.sailled ? 1 : 0, m.barname.isEmpty() ? none : QVariant(m.barname), 0,
               m.price ? QVariant(m.price) : none, m.priceSabt ? QVariant(m.priceSabt) : none});
    }
}

void writeOrders(Rng& rng, Connection& db, const std::vector<Order>& orders, const std::vector<Waybill>& waybills)
{
    Insert orderr(db, QStringLiteral("orderr"), {"order_no", "order_date", "kandid_code", "city", "tel", "Address", "atf"});
    Insert majore2(db, QStringLiteral("majore2"),
                   {"order_no", "design", "pro_code", "Color", "amount", "note", "price_unit", "price_unit_sabt", "price_sum", "price_sum_sabt"});
    Insert payment(db, QStringLiteral("payment"), {"order_no", "Price_Payment", "Pay_No", "Pay_Type", "SarResid", "note"});
    for (const auto& o : orders) {
        const Dealer& d = kDealers[o.dealer];
        orderr({o.no, Persian_Date(o.date), u(d.code), u(d.city), u(d.tel), u(d.address), QStringLiteral("%1/%2").arg(o.no).arg(rng.range(10, 99))});
        // Sums the ordered amounts, not the delivered ones, so the payments below relate to the
        // whole order.
        qint64 value = 0;
        for (const auto& l : o.lines) {
            majore2({o.no, u(kDesigns[l.design].code), u(kProducts[l.product].code), u(kColors[l.color].code), l.amount, QString(), l.unit,
                     l.unitSabt, l.unit * l.amount, l.unitSabt * l.amount});
            value += l.unit * l.amount;
        }
        // A deposit with the order, then a cheque for most of the rest.
        const qint64 cash = value / 10 / 1'000'000 * 1'000'000;
        // The deposit is a tenth, cut to whole millions, and has no due date. For an order worth
        // 2,100,000,000 it is 210,000,000; a cheque for 75 percent of the rest is 1,417,500,000,
        // cut to 1,417,000,000.
        payment({o.no, cash, digits(rng, 8), u(kPayTypes[1]), kEmptyDate, u("پيش پرداخت")});
        if (rng.chance(75))
            payment({o.no, (value - cash) * rng.range(50, 90) / 100 / 1'000'000 * 1'000'000, digits(rng, 6), u(kPayTypes[0]),
                     Persian_Date(o.date.addDays(rng.range(30, 90))), QString()});
    }

    QStringList columns{"order_no", "bar_no", "bar_date", "driver_name", "trans_type", "trans_no", "kart", "sanad", "bime", "garanti", "k_haml", "note"};
    // The 17 names come first and then the 17 amounts, the same order in which row, names and
    // amounts are joined below.
    for (int i = 1; i <= 17; ++i)
        columns << QStringLiteral("yadaki%1").arg(i);
    for (int i = 1; i <= 17; ++i)
        columns << QStringLiteral("yadaki_amount%1").arg(i);
    Insert orderBar(db, QStringLiteral("order_bar"), columns);
    for (const auto& w : waybills) {
        // The motorcycle count, as text, fills the four document columns and the amount of each
        // accessory sent, since one goes with each motorcycle.
        const QString n = QString::number(w.count);
        QVariantList row{w.orderNo, w.barNo, Persian_Date(w.date), u(kDrivers[rng.range(0, count(kDrivers) - 1)]),
                         u(kTrucks[rng.range(0, count(kTrucks) - 1)]),
                         QStringLiteral("%1 ع %2 ايران %3").arg(rng.range(11, 99)).arg(rng.range(111, 999)).arg(rng.range(10, 99)), n, n, n, n,
                         QString::number(rng.range(15, 60) * 100'000), QString()};
        // Batteries, mirrors and tool bags travel with every motorcycle, helmets sometimes.
        QVariantList names, amounts;
        // The positions follow kAccessories. One that was not sent gets a NULL name and an empty
        // amount, which keeps both lists at 17 entries.
        for (int i = 0; i < 17; ++i) {
            const bool sent = i == 0 || i == 5 || i == 10 || (i == 11 && rng.chance(50));
            names << (sent ? QVariant(u(kAccessories[i])) : QVariant());
            amounts << (sent ? n : QString());
        }
        orderBar(row + names + amounts);
    }
}

void writeBuyers(Rng& rng, Connection& db, const std::vector<Moto>& motos, const std::vector<Waybill>& waybills, const QDate& last)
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
    // Updates rows by document number, so writeMotorcycles must already have inserted them.
    platform::data::PreparedStatement sale(db, QStringLiteral("UPDATE daily_make SET darkhast = ?1 WHERE doc_no = ?2"));

    for (const auto& m : motos) {
        // Only a plated motorcycle on a waybill can be sold, which also makes the dealer, serial
        // and waybill lookups below valid.
        if (!m.plated || m.waybill < 0 || !rng.chance(55))
            continue;
        // The sale falls 1 to 10 days after the later of plating and waybill date. One that would
        // land past the end of the data is dropped.
        const QDate sold = std::max(m.fixed, waybills[size_t(m.waybill)].date).addDays(rng.range(1, 10));
        if (sold > last)
            continue;
        const QString doc = QString::number(m.docNo);
        const Dealer& d = kDealers[m.dealer];
        // Days stop at 29 because the last Persian month has only 29 days in ordinary years, so
        // any year and month drawn gives a valid date.
        const QDate born = fromPersian(rng.range(1340, 1382), rng.range(1, 12), rng.range(1, 29));
        QVariantList row{doc, personName(rng), u(kFirstNames[rng.range(0, 5)]), digits(rng, 10), QString::number(rng.range(1, 99999)),
                         Persian_Date(born), u(d.city), u(d.city) + u("، محله ") + QString::number(rng.range(1, 20)) + u("، پلاك ") + QString::number(rng.range(1, 300)),
                         u(kJobs[rng.range(0, count(kJobs) - 1)]), u(d.tel).left(4) + digits(rng, 8), digits(rng, 10),
                         Persian_Date(born.addDays(rng.range(400, 6000))), u(d.city), QStringLiteral("09") + digits(rng, 9)};
        // Steps are completed from the front without gaps. With 3 done, the first three are dated
        // on the sale day, 7 and 14 days later, and the rest get a zero flag and the empty date.
        const int done = rng.range(1, int(steps.size()));
        QVariantList flags, dates;
        for (int i = 0; i < steps.size(); ++i) {
            flags << (i < done ? 1 : 0);
            dates << (i < done ? Persian_Date(std::min(last, sold.addDays(i * 7))) : kEmptyDate);
        }
        buy(row + flags + dates);

        const Product& p = kProducts[m.product];
        const int year = persianYear(m.made);
        // More than 2 steps done means the third, sodor_kart, is complete, so the card flag agrees
        // with the buyer's row.
        const bool used = rng.chance(15), smart = rng.chance(60), card = done > 2;
        garanty({engineNo(u(p.fMotor), m.docNo), frameNo(u(p.fShasi), m.docNo, year), doc, m.pelak, u(kSerials[m.serial].name), used ? 1 : 0,
                 used ? Persian_Date(std::min(last, sold.addDays(60))) : kEmptyDate, smart ? 1 : 0,
                 smart ? Persian_Date(std::min(last, sold.addDays(20))) : kEmptyDate, card ? 1 : 0,
                 card ? Persian_Date(std::min(last, sold.addDays(25))) : kEmptyDate});
        // More than 4 done includes the fifth step, kart_bime. Its date there is 4 * 7 days after
        // the sale, the same 28 days used here.
        const bool insured = done > 4;
        bime({doc, insured ? 1 : 0, insured ? Persian_Date(std::min(last, sold.addDays(28))) : QString()});

        sale.execute({rng.chance(70) ? digits(rng, 4) : QStringLiteral("0"), doc});
    }
}

void addUser(Connection& db, const QString& table, const QString& name, const QString& password)
{
    // Only the table name is put into the text, so it must come from the code; name and password
    // are bound. Both must match, so the same name with another password does not count as
    // present.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE username = ?1 AND password = ?2").arg(table), {name, password}).toInt() == 0)
        Insert(db, table, {"username", "password"})({name, password});
}

} // namespace

void seedDemo(Connection& mainDb, Connection& sideDb)
{
    {
        Transaction tx(mainDb);
        const bool fresh = mainDb.scalar(QStringLiteral("SELECT (SELECT count(*) FROM produce) + (SELECT count(*) FROM daily_make)")).toInt() == 0;
        // The user is added outside this branch, so a store with its own data still gets the demo
        // login.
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
            // These two run last and take no Rng. seedDispatchDemo reads the orders, waybills and
            // buyers written above.
            seedInvoices(mainDb);
            seedDispatchDemo(mainDb);
        }
        // No user_Access row: nothing is denied.
        addUser(mainDb, QStringLiteral("password"), QStringLiteral("demo"), QStringLiteral("demo"));
        tx.commit();
    }
    // The main store is already committed here, so a failure in the side store does not undo it.
    Transaction tx(sideDb);
    addUser(sideDb, QStringLiteral("password_"), QStringLiteral("demo"), QStringLiteral("demo"));
    tx.commit();
}

} // namespace shell
