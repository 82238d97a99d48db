#pragma once
#include "platform/data/connection.h"
#include "platform/data/recordset.h"

#include <QString>

namespace platform::data {

// The data control of reports and DAO-bound windows: a connection text, a record source (SQL
// text), Refresh, and its record set. It keeps its own connection, reopened when the text
// changes. The text is the first of ConnectionString, DatabaseName, Connect that names a store.
class DataControl {
public:
    DataControl();
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    void setConnectionString(const QString& text); // ADO / report data control
    void setDatabaseName(const QString& path); // DAO data control: the file
    QString DatabaseName() const;
    void setConnect(const QString& text); // DAO connect text (";database=...;pwd=...;")
    QString Connect() const;
    void setRecordSource(const QString& sql);
    QString RecordSource() const;

    void Refresh(); // opens the record source afresh
    platform::data::Recordset& Recordset();
    Connection& connection();

private:
    QString connectionString_, databaseName_, connect_, recordSource_, openedWith_;
    Connection conn_;
    platform::data::Recordset rs_;
};

} // namespace platform::data
