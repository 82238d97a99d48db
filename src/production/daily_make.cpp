/*
 * Builds the SQL text that finds, counts or changes rows of the production register, and does
 * three jobs itself on a record set the caller lends. The text builders touch no database; the
 * caller runs what they return. nextInvoice, nextDocument and write close that record set first
 * and leave it open on their own query, so the rows it held before are gone. write also fills
 * docint, the integer column nextDocument takes its maximum from.
 */
#include "production/daily_make.h"
#include "production/register_numbers.h"

#include "platform/data/recordset.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/record_steps.h"

namespace production::daily_make {

using platform::data::sqlText;

QString byEngine(const QString& number) { return QStringLiteral("SELECT * FROM Daily_Make WHERE Motor_No=") + sqlText(number); }
QString byFrame(const QString& number) { return QStringLiteral("SELECT * FROM Daily_Make WHERE Cover_No=") + sqlText(number); }
QString byDocument(const QString& doc) { return QStringLiteral("SELECT * FROM Daily_Make WHERE Doc_No=") + sqlText(doc); }
QString byPlate(const QString& plate) { return QStringLiteral("SELECT * FROM Daily_Make WHERE Pelak=") + sqlText(plate); }

QString byEngineAndFrame(const QString& engine, const QString& frame)
{
    // byEngine ends inside its WHERE clause, so a further condition can simply be appended; an
    // ORDER BY added there would break the builders that extend it.
    return byEngine(engine) + QStringLiteral(" and Cover_No=") + sqlText(frame);
}

QString byEngineAndSerial(const QString& engine, const QString& serial)
{
    return byEngine(engine) + QStringLiteral(" and Pelak_serial=") + sqlText(serial);
}

QString byEngineAndDocument(const QString& engine, const QString& doc)
{
    return byEngine(engine) + QStringLiteral(" and doc_no=") + sqlText(doc);
}

QString onWaybill(const QString& order, const QString& waybill)
{
    return QStringLiteral("SELECT * FROM Daily_Make WHERE order_no=") + sqlText(order) + QStringLiteral(" and barname=")
           + sqlText(waybill);
}

QString clearWaybill(const QString& order, const QString& waybill)
{
    // Sailled drops to 0 in the same statement, which keeps these rows out of soldWithoutOrder.
    return QStringLiteral("UPDATE Daily_Make SET order_no='', Sailled=0, barname='' WHERE order_no=") + sqlText(order)
           + QStringLiteral(" and barname=") + sqlText(waybill);
}

QString engineContaining(const QString& number)
{
    return QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE Motor_No") + likeContaining(number);
}

QString frameContaining(const QString& number)
{
    return QStringLiteral("SELECT top 1 * FROM Daily_Make WHERE Cover_No") + likeContaining(number);
}

QString countOfDocument(const QString& doc)
{
    return QStringLiteral("select count(doc_No) CountDoc from daily_make where doc_no=") + sqlText(doc);
}

QString ofDay(const QString& date) { return QStringLiteral("Sp_Daily_Make @Date=") + sqlText(date); }

QString search(const QString& column, const QString& typed)
{
    // The column name goes in as bare SQL, so it has to be a column of the view. The pattern is
    // appended after arg has run, so a typed "%1" is not taken for a placeholder.
    return QStringLiteral("SELECT * FROM Daily_Make_Date_V WHERE %1 like ").arg(column)
        + sqlText(QLatin1Char('%') + typed + QLatin1Char('%'));
}

QString soldWithoutOrder() { return QStringLiteral("SELECT * FROM daily_make WHERE Order_No is null and Sailled<>0"); }

QString byNumbers(const QString& doc, const QString& engine, const QString& frame)
{
    // One arg call fills all three places in a single pass; chained calls would replace a "%2"
    // inside the document number.
    return QStringLiteral("SELECT doc_no FROM daily_make WHERE doc_no=%1 AND motor_No=%2 AND Cover_No=%3")
        .arg(sqlText(doc), sqlText(engine), sqlText(frame));
}

qint64 nextInvoice(platform::data::Recordset& rs)
{
    rs.Close();
    // MAX over no rows still gives one row, holding NULL, which becomes 1 below. SQLite ranks text
    // above integers, hence the typeof test: integers 7 and 10 beside a text '9' give 11.
    rs.Open(QStringLiteral("SELECT MAX(factor_no) AS factor_no FROM daily_make WHERE typeof(factor_no) = 'integer'"));
    const QVariant max = rs.Fields(QStringLiteral("factor_no")).Value();
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

QString byInvoice(qint64 number)
{
    return QStringLiteral("SELECT doc_no FROM daily_make WHERE factor_no=%1").arg(number);
}

qint64 nextDocument(platform::data::Recordset& rs)
{
    // Only whole numbers count: a document number that is not one never blocks the numbering.
    rs.Close();
    // The year is compared as text and 1387 itself is left out: DocInt 90 made in 1387 and 41 made
    // in 1388 propose 42.
    rs.Open(QStringLiteral("SELECT MAX(DocInt) AS doc_no FROM dbo.daily_make WHERE (LEFT(make_date, 4) > '1387')"
                           " AND typeof(DocInt) = 'integer'"));
    rs.MoveFirst();
    rs.MoveLast();
    rs.MoveFirst();
    const QVariant max = rs.Fields(QStringLiteral("doc_no")).Value();
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

void write(platform::data::Recordset& rs, const QString& doc, const Motorcycle& m)
{
    rs.Close();
    rs.Open(byDocument(doc));
    platform::toolkit::firstOrNew(rs);
    rs.Fields(QStringLiteral("pro_code")) = m.product;
    rs.Fields(QStringLiteral("motor_No")) = m.engine;
    rs.Fields(QStringLiteral("Cover_No")) = m.frame;
    rs.Fields(QStringLiteral("Color")) = m.colour;
    rs.Fields(QStringLiteral("design")) = m.design;
    rs.Fields(QStringLiteral("note")) = m.note;
    rs.Fields(QStringLiteral("doc_no")) = doc;
    bool whole = false;
    const qlonglong number = doc.toLongLong(&whole);
    // toLongLong alone would accept a sign or surrounding blanks, and it fails on a number too
    // long for 64 bits. Either way docint becomes NULL and nextDocument passes the row over, while
    // doc_no keeps the text as given.
    rs.Fields(QStringLiteral("docint")) = allDigits(doc) && whole ? QVariant(number) : QVariant();
    rs.Fields(QStringLiteral("make_date")) = m.date;
    rs.Fields(QStringLiteral("Model")) = m.model;
    rs.Update();
}

} // namespace production::daily_make
