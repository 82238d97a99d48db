#include "backup/transfer_parts.h"

#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"

// A received transfer file merged into this site's stores, on the files or on the server.
namespace backup {

namespace data = platform::data;
namespace detail = platform::data::detail;
using platform::Failure;
using namespace transfer;

namespace {

// The production rows of one date ("" for all): the file's condition.
QString dateCondition(const Phase& phase, const QString& date, const QString& place)
{
    return !date.isEmpty() && phase.table == QLatin1String("daily_make") ? QStringLiteral(" WHERE make_date = ") + place
                                                                           : QString();
}

// The boxes show the last row merged, read from the file itself.
void showLast(sqlite3* file, const Phase& phase, const QString& date, const ReceivedFile::RowShown& shown)
{
    if (!shown)
        return;
    const QString where = dateCondition(phase, date, QStringLiteral("?1"));
    const bool hasDate = columnsOf(file, phase.table).contains(QStringLiteral("make_date"), Qt::CaseInsensitive);
    detail::Statement last(file, QStringLiteral("SELECT %1, doc_no FROM %2%3 ORDER BY rowid DESC LIMIT 1")
                                     .arg(hasDate ? QStringLiteral("make_date") : QStringLiteral("NULL"),
                                          quotedName(phase.table), where));
    if (!where.isEmpty())
        last.bind(1, date);
    if (last.step())
        shown(last.value(0), last.value(1));
}

} // namespace

Counts ReceivedFile::mergeInto(data::Connection& target, const QString& date, const RowShown& shown,
                               const Progress& production, const Progress& buyers)
{
    checkOpen(d_);
    if (!target.isOpen())
        throw Failure(QStringLiteral("The connection is closed."));
    const std::unique_ptr<detail::FileSource> file =
        detail::backendOf(target.session().get()).fileSource(path_, d_->db());
    data::Transaction tx(target);
    Counts counts;
    int* counted[] = {&counts.production, &counts.buyers};
    const Progress* told[] = {&production, &buyers};
    // The buyers go in first: a motorcycle added then takes its buyer's flags as it is written,
    // not written again for its buyer (on the server a new version in each of the register's indexes).
    std::vector<detail::ReceivedRows> parts;
    for (int i = 1; i >= 0; --i) {
        const Phase& phase = kPhases[i];
        const QString where = dateCondition(phase, date, QStringLiteral("?1"));
        parts.push_back({phase.table, phase.keys, where, where.isEmpty() ? QVariantList{} : QVariantList{date}});
    }
    const std::vector<int> chosen = file->merge(parts);
    const int rows[2] = {chosen[1], chosen[0]};
    for (int i = 0; i < 2; ++i) {
        showLast(d_->db(), kPhases[i], date, shown);
        if (*told[i])
            (*told[i])(rows[i], rows[i]);
        *counted[i] = rows[i];
    }
    tx.commit();
    return counts;
}

} // namespace backup
