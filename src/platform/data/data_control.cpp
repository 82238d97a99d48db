/*
 * Reopens a record source over a connection that the control owns and keeps between refreshes.
 * Refresh picks the text that names a store, replaces the connection only if the store differs,
 * and then opens the record set on it.
 */
#include "platform/data/data_control.h"
#include "platform/core/failure.h"

namespace platform::data {

DataControl::DataControl() = default;
DataControl::~DataControl() { rs_.Close(); }

void DataControl::setConnectionString(const QString& text) { connectionString_ = text; }
void DataControl::setDatabaseName(const QString& path) { databaseName_ = path; }
QString DataControl::DatabaseName() const { return databaseName_; }
void DataControl::setConnect(const QString& text) { connect_ = text; }
QString DataControl::Connect() const { return connect_; }
void DataControl::setRecordSource(const QString& sql) { recordSource_ = sql; }
QString DataControl::RecordSource() const { return recordSource_; }

void DataControl::Refresh()
{
    // DAO's Connect may carry only the password; the file then comes from DatabaseName.
    QString text;
    for (const QString& candidate : {connectionString_, databaseName_, connect_}) {
        if (candidate.isEmpty())
            continue;
        // resolveConnectionText serves as the test here: a throw means the candidate names no
        // store, and the loop tries the next one.
        try {
            resolveConnectionText(candidate);
            text = candidate;
            break;
        } catch (const Failure&) {
        }
    }
    if (text.isEmpty())
        throw Failure(QStringLiteral("The data control has no connection text that names a database."));
    // The record set reads through conn_, so it is closed before the connection may be.
    rs_.Close();
    // Compared by what the texts resolve to, so another spelling of the same store keeps the
    // connection.
    if (conn_.isOpen() && resolveConnectionText(openedWith_) != resolveConnectionText(text))
        conn_.Close();
    if (!conn_.isOpen()) {
        conn_.Open(text);
        openedWith_ = text;
    }
    rs_.Open(recordSource_, conn_);
}

platform::data::Recordset& DataControl::Recordset() { return rs_; }
Connection& DataControl::connection() { return conn_; }

} // namespace platform::data
