/*
 * Appends a chosen number of motorcycles to daily_make for load tests, using the store's own codes
 * where it has them and the demo's otherwise. The day sizes are drawn first, the calendar is
 * walked back to find the first day, and the rows are then written forward from there. Running
 * counters group dispatched motorcycles into orders and waybills. Reading the last numbers and
 * writing the rows share one transaction.
 */
#include "shell/demo_data.h"
#include "shell/demo_kit.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace shell {

using namespace demo;

void generateProduction(Connection& mainDb, int rows, unsigned seed)
{
    // Without rows perDay would stay empty, and perDay[0] below would read past its end.
    if (rows <= 0)
        return;
    struct Prefixes { QString code, motor, shasi; };
    std::vector<Prefixes> products;
    std::vector<QString> colors, designs, offices, serials;
    auto column = [&](const QString& sql) {
        std::vector<QString> values;
        mainDb.query(sql, {}, [&values](const QVariantList& row) { values.push_back(row.value(0).toString()); });
        return values;
    };
    mainDb.query(QStringLiteral("SELECT pro_code, F_motor, F_shasi FROM produce WHERE trim(ifnull(pro_code, '')) <> '' ORDER BY rowid"), {},
                 [&products](const QVariantList& row) {
                     products.push_back({row.value(0).toString(), row.value(1).toString().trimmed(), row.value(2).toString().trimmed()});
                 });
    // Each list falls back on its own, so a store with products but no colours gets only the demo
    // colours. None may stay empty, because drawing from an empty list would divide by zero.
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
    // Takes the larger of the two stored forms of the number: 24350 and 24351 give 24352. An empty
    // table yields NULL, which reads as 0, so numbering starts at 1.
    qint64 docNo = 1 + std::max(mainDb.scalar(QStringLiteral("SELECT max(DocInt) FROM daily_make")).toLongLong(),
                                mainDb.scalar(QStringLiteral("SELECT max(cast(doc_no AS INTEGER)) FROM daily_make")).toLongLong());

    Rng rng(0x5EEDull * 1'000'003 + seed);
    // 100 to 160 motorcycles a working day (not Fridays), the last day being 1403/12/25: the
    // day sizes are drawn first so the first day is known.
    const QDate last = fromPersian(1403, 12, 25);
    // The sizes add up to at least the row count, so the last day may be cut short: 250 rows over
    // days of 130 and 140 leave 120 for the second.
    std::vector<int> perDay;
    for (int sum = 0; sum < rows; sum += perDay.back())
        perDay.push_back(rng.range(100, 160));
    // Starts one day late because the loop steps back before it tests. Two days give Saturday
    // 1403/12/25 and, past the Friday, Thursday 1403/12/23.
    QDate day = last.addDays(1);
    for (size_t n = 0; n < perDay.size(); ++n)
        do
            day = day.addDays(-1);
        while (day.dayOfWeek() == Qt::Friday);
    // Plates are fixed at most 20 days after production, so this limit keeps their dates from
    // passing the last day.
    const QDate plateLimit = last.addDays(-20), dispatchLimit = last.addDays(-10);

    Insert daily(mainDb, QStringLiteral("daily_make"),
                 {"doc_no", "DocInt", "make_date", "pro_code", "motor_No", "Cover_No", "Color", "design", "Model", "note", "Pelak",
                  "Pelak_serial", "Fix_Date", "Fish_No", "Fish", "Fish_Date", "rahvar_code", "order_no", "Sailled", "barname", "batel"});
    const QVariant none;
    // Based on the row count, which grows by at least as much as the orders or waybills a run
    // opens. Later runs therefore continue past earlier numbers unless rows are deleted.
    qint64 orderNo = 100000 + mainDb.scalar(QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong();
    qint64 barNo = 500000 + orderNo;
    // onOrder and onWaybill are the target sizes, orderSize and waybillSize the number filled so
    // far. All being zero makes the first dispatched motorcycle open both.
    int onOrder = 0, orderSize = 0, onWaybill = 0, waybillSize = 0;
    size_t dayIndex = 0;
    int left = perDay[0], product = 0;
    QString dayText = Persian_Date(day), yearText = QString::number(persianYear(day));
    for (int i = 0; i < rows; ++i, ++docNo) {
        if (left == 0) {
            do
                day = day.addDays(1);
            while (day.dayOfWeek() == Qt::Friday);
            left = perDay[++dayIndex];
            dayText = Persian_Date(day);
            yearText = QString::number(persianYear(day));
        }
        --left;
        // A main product is drawn for each 40 rows, and about 85 in 100 of them use it.
        if (i % 40 == 0)
            product = rng.range(0, int(products.size()) - 1);
        const Prefixes& p = products[size_t(rng.chance(85) ? product : rng.range(0, int(products.size()) - 1))];
        // Built here and not with frameNo, so that a product without a frame prefix gets no
        // leading blank.
        const QString typedFrame = yearText + QString::number(docNo).rightJustified(6, QLatin1Char('0'));

        QVariantList row{QString::number(docNo), docNo, dayText, p.code, engineNo(p.motor, docNo),
                         p.shasi.isEmpty() ? typedFrame : p.shasi + QLatin1Char(' ') + typedFrame, rng.pick(colors), rng.pick(designs),
                         yearText, QString()};
        if (day <= plateLimit && rng.chance(70)) {
            const QDate fixed = day.addDays(rng.range(10, 20));
            row << QString::number(10'000'000 + docNo) << rng.pick(serials) << Persian_Date(fixed) << QString::number(rng.range(100000, 999999))
                << QString::number(rng.range(1000000, 9999999)) << Persian_Date(fixed.addDays(-2)) << rng.pick(offices);
        } else {
            row << none << none << none << none << none << none << none;
        }
        if (day <= dispatchLimit && rng.chance(60)) {
            // Consecutive dispatched motorcycles fill an order of up to 30, in waybills of up to 10.
            if (orderSize == onOrder) {
                ++orderNo;
                orderSize = 0;
                onOrder = rng.range(10, 30);
                // Marks the current waybill as full so that a new order also opens a new one and
                // no waybill spans two orders. An order of 12 may therefore end with a waybill of
                // 2.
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

