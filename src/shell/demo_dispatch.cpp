/*
 * Picks one dispatched motorcycle to transfer and one to return, straight from the stored rows,
 * and records each with movement before changing daily_make and the order lines. The transfer goes
 * first and fills marjoi, which keeps its motorcycle out of the query for the return. Each half is
 * skipped when its query finds nothing. No transaction is opened here, so the caller's transaction
 * has to cover the writes.
 */
#include "shell/demo_dispatch.h"

#include "shell/demo_kit.h"

namespace shell {

namespace {

using demo::rows;
using platform::data::Connection;

// Writes the same move to both movement tables. The two tables get separate state values: a
// transfer passes 1 and 3, a return 0 and 2.
void movement(Connection& db, const QVariantList& from, const QVariantList& to, const QString& date, const QVariant& price,
              const QString& fidbackState, const QString& detailState)
{
    // from: dealer, order, waybill, engine, frame, document; to: dealer, order, waybill.
    db.execute(QStringLiteral("INSERT INTO fidback (kandid_code1, order_no1, bar_no1, motor_no, date, price, kandid_code2, order_no2,"
                              " bar_no2, state) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"),
               {from[0], from[1], from[2], from[3], date, price, to[0], to[1], to[2], fidbackState});
    db.execute(QStringLiteral("INSERT INTO order_detail_orj (kandid_code1, Order_no1, bar_no1, motor_No, Cover_No, doc_no, kandid_code2,"
                              " Order_no2, bar_no2, Date, State) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)"),
               {from[0], from[1], from[2], from[3], from[4], from[5], to[0], to[1], to[2], date, detailState});
}

// A dispatched motorcycle nobody bought yet, with its dealer.
const QString kUnsold = QStringLiteral(
    "SELECT d.rowid, o.kandid_code, d.order_no, d.barname, d.motor_No, d.Cover_No, d.doc_no, d.pro_code, d.design, d.Color,"
    " d.make_date FROM daily_make d JOIN orderr o ON o.order_no = d.order_no"
    " WHERE d.Sailled = 1 AND d.marjoi IS NULL AND d.doc_no NOT IN (SELECT doc_no FROM buy) ORDER BY d.rowid LIMIT 1");

} // namespace

void seedDispatchDemo(Connection& db)
{
    // The transfer: to a waybill, dated after the motorcycle was made, of another dealer's order
    // with a line of the same product, design and colour; that dealer's permit takes it on.
    const auto transfer = rows(db, QStringLiteral(
        "SELECT d.rowid, o.kandid_code, d.order_no, d.barname, d.motor_No, d.Cover_No, d.doc_no,"
        " o2.kandid_code, b.order_no, b.bar_no, b.bar_date, m.rowid"
        " FROM daily_make d JOIN orderr o ON o.order_no = d.order_no"
        " JOIN majore2 m ON m.pro_code = d.pro_code AND m.design = d.design AND m.Color = d.Color AND m.order_no <> d.order_no"
        " JOIN orderr o2 ON o2.order_no = m.order_no AND o2.kandid_code <> o.kandid_code"
        " JOIN order_bar b ON b.order_no = m.order_no AND b.bar_date >= d.make_date"
        " WHERE d.Sailled = 1 AND d.doc_no NOT IN (SELECT doc_no FROM buy)"
        " AND (SELECT count(*) FROM daily_make x WHERE x.Sailled = 1 AND x.order_no = m.order_no) < 30"
        " ORDER BY d.rowid, b.rowid LIMIT 1"));
    // The query accepts only a target order with fewer than 30 dispatched motorcycles, so adding
    // one keeps it within 30.
    if (!transfer.empty()) {
        const QVariantList& t = transfer.front();
        // The query's columns are used by position: 1 to 6 describe the source, 7 to 9 the target,
        // 10 is the target waybill's date and 11 the rowid of its order line.
        const QVariantList from{t[1], t[2], t[3], t[4], t[5], t[6]};
        const QVariantList to{t[7], t[8], t[9]};
        movement(db, from, to, t[10].toString(), 0, QStringLiteral("1"), QStringLiteral("3"));
        // marjoi keeps the number of the waybill the motorcycle left; Sailled stays 1 because it
        // is still dispatched.
        db.execute(QStringLiteral("UPDATE daily_make SET order_no = ?1, barname = ?2, marjoi = ?3 WHERE rowid = ?4"),
                   {to[1], to[2], from[2], t[0]});
        // Both expressions read the amount from before the update, so a line of 5 becomes 6 and
        // its sum is the unit price times 6.
        db.execute(QStringLiteral("UPDATE majore2 SET amount = amount + 1, price_sum = price_unit * (amount + 1) WHERE rowid = ?1"),
                   {t[11]});
    }

    // The return: back from its dealer, one unit off the order's line of its product and colour.
    const auto unsold = rows(db, kUnsold);
    if (!unsold.empty()) {
        const QVariantList& r = unsold.front();
        const QVariantList from{r[1], r[2], r[3], r[4], r[5], r[6]};
        // The bound values follow the numbered marks, not the column order of kUnsold: colour is
        // r[9] and design r[8].
        const auto line = rows(db, QStringLiteral("SELECT rowid, price_unit FROM majore2 WHERE order_no = ?1 AND pro_code = ?2 AND Color = ?3"
                                                  " AND design = ?4 ORDER BY rowid LIMIT 1"),
                               {r[2], r[7], r[9], r[8]});
        // Stays null when the order has no matching line; the movement is still written, without a
        // price.
        QVariant price;
        if (!line.empty()) {
            price = line.front()[1];
            // The amount never drops below zero: 5 becomes 4, while 1 and 0 both give 0.
            db.execute(QStringLiteral("UPDATE majore2 SET amount = CASE WHEN amount > 1 THEN amount - 1 ELSE 0 END,"
                                      " price_sum = price_unit * CASE WHEN amount > 1 THEN amount - 1 ELSE 0 END WHERE rowid = ?1"),
                       {line.front()[0]});
        }
        const auto when = rows(db, QStringLiteral("SELECT bar_date FROM order_bar WHERE order_no = ?1 AND bar_no = ?2"), {r[2], r[3]});
        const QString date = when.empty() ? platform::toolkit::kEmptyDate : when.front()[0].toString();
        // A return has no target, so the text 0 stands in for dealer, order and waybill, as it
        // does for the order and waybill in daily_make below.
        movement(db, from, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, date, price, QStringLiteral("0"),
                 QStringLiteral("2"));
        db.execute(QStringLiteral("UPDATE daily_make SET Sailled = 0, order_no = '0', barname = '0', marjoi = ?1 WHERE rowid = ?2"),
                   {from[2], r[0]});
    }
}

} // namespace shell
