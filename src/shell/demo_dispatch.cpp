#include "shell/demo_dispatch.h"

#include "platform/core/failure.h"
#include "platform/toolkit/masked_box.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace shell {

namespace {

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw platform::Failure(q.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw platform::Failure(q.lastError().text());
    return q;
}

void movement(QSqlDatabase& db, const QVariantList& from, const QVariantList& to, const QString& date, const QVariant& price,
              const QString& fidbackState, const QString& detailState)
{
    // from: dealer, order, waybill, engine, frame, document; to: dealer, order, waybill.
    run(db, QStringLiteral("INSERT INTO fidback (kandid_code1, order_no1, bar_no1, motor_no, date, price, kandid_code2, order_no2,"
                           " bar_no2, state) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {from[0], from[1], from[2], from[3], date, price, to[0], to[1], to[2], fidbackState});
    run(db, QStringLiteral("INSERT INTO order_detail_orj (kandid_code1, Order_no1, bar_no1, motor_No, Cover_No, doc_no, kandid_code2,"
                           " Order_no2, bar_no2, Date, State) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        {from[0], from[1], from[2], from[3], from[4], from[5], to[0], to[1], to[2], date, detailState});
}

// A dispatched motorcycle nobody bought yet, with its dealer.
const QString kUnsold = QStringLiteral(
    "SELECT d.rowid, o.kandid_code, d.order_no, d.barname, d.motor_No, d.Cover_No, d.doc_no, d.pro_code, d.design, d.Color,"
    " d.make_date FROM daily_make d JOIN orderr o ON o.order_no = d.order_no"
    " WHERE d.Sailled = 1 AND d.marjoi IS NULL AND d.doc_no NOT IN (SELECT doc_no FROM buy) ORDER BY d.rowid LIMIT 1");

} // namespace

void seedDispatchDemo(QSqlDatabase& db)
{
    // The transfer: to a waybill, dated after the motorcycle was made, of another dealer's order
    // with a line of the same product, design and colour; that dealer's permit takes it on.
    QSqlQuery t = run(db, QStringLiteral(
        "SELECT d.rowid, o.kandid_code, d.order_no, d.barname, d.motor_No, d.Cover_No, d.doc_no,"
        " o2.kandid_code, b.order_no, b.bar_no, b.bar_date, m.rowid"
        " FROM daily_make d JOIN orderr o ON o.order_no = d.order_no"
        " JOIN majore2 m ON m.pro_code = d.pro_code AND m.design = d.design AND m.Color = d.Color AND m.order_no <> d.order_no"
        " JOIN orderr o2 ON o2.order_no = m.order_no AND o2.kandid_code <> o.kandid_code"
        " JOIN order_bar b ON b.order_no = m.order_no AND b.bar_date >= d.make_date"
        " WHERE d.Sailled = 1 AND d.doc_no NOT IN (SELECT doc_no FROM buy)"
        " AND (SELECT count(*) FROM daily_make x WHERE x.Sailled = 1 AND x.order_no = m.order_no) < 30"
        " ORDER BY d.rowid, b.rowid LIMIT 1"));
    if (t.next()) {
        const QVariantList from{t.value(1), t.value(2), t.value(3), t.value(4), t.value(5), t.value(6)};
        const QVariantList to{t.value(7), t.value(8), t.value(9)};
        movement(db, from, to, t.value(10).toString(), 0, QStringLiteral("1"), QStringLiteral("3"));
        run(db, QStringLiteral("UPDATE daily_make SET order_no = ?, barname = ?, marjoi = ? WHERE rowid = ?"),
            {to[1], to[2], from[2], t.value(0)});
        run(db, QStringLiteral("UPDATE majore2 SET amount = amount + 1, price_sum = price_unit * (amount + 1) WHERE rowid = ?"),
            {t.value(11)});
    }

    // The return: back from its dealer, one unit off the order's line of its product and colour.
    QSqlQuery r = run(db, kUnsold);
    if (r.next()) {
        const QVariantList from{r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
        QSqlQuery line = run(db, QStringLiteral("SELECT rowid, price_unit FROM majore2 WHERE order_no = ? AND pro_code = ? AND Color = ?"
                                                " AND design = ? ORDER BY rowid LIMIT 1"),
                             {r.value(2), r.value(7), r.value(9), r.value(8)});
        QVariant price;
        if (line.next()) {
            price = line.value(1);
            run(db, QStringLiteral("UPDATE majore2 SET amount = max(amount - 1, 0), price_sum = price_unit * max(amount - 1, 0)"
                                   " WHERE rowid = ?"),
                {line.value(0)});
        }
        QSqlQuery when = run(db, QStringLiteral("SELECT bar_date FROM order_bar WHERE order_no = ? AND bar_no = ?"), {r.value(2), r.value(3)});
        const QString date = when.next() ? when.value(0).toString() : platform::toolkit::kEmptyDate;
        movement(db, from, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, date, price, QStringLiteral("0"),
                 QStringLiteral("2"));
        run(db, QStringLiteral("UPDATE daily_make SET Sailled = 0, order_no = '0', barname = '0', marjoi = ? WHERE rowid = ?"),
            {from[2], r.value(0)});
    }
}

} // namespace shell
