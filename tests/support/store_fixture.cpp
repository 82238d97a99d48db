#include "support/store_fixture.h"
#include "platform/data/recordset.h"
#include "platform/data/stores.h"

#include <QStringList>

namespace velmar_test {

namespace data = platform::data;

Stores::Stores() : previousFolder_(data::dataFolder())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    data::setDataFolder(dir_.path());
    data::ensureStores(dir_.path());
    if (storesOnServer())
        server_ = std::make_unique<ProgramOnServer>();
    sql_.setProvider(texts::SqlConnStr);
    sql_.Open();
    mdb_.setProvider(texts::MdbConn);
    mdb_.Open();
}

Stores::~Stores()
{
    mdb_.Close();
    sql_.Close();
    server_.reset();
    data::setDataFolder(previousFolder_);
}

void Stores::insert(const QString& table, const QVariantMap& row)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), sql_);
    rs.AddNew();
    for (auto it = row.begin(); it != row.end(); ++it)
        rs.Fields(it.key()) = it.value();
    rs.Update();
}

QVariant Stores::scalar(const QString& sql, data::Connection* conn)
{
    data::Recordset rs;
    rs.Open(sql, conn ? *conn : sql_);
    if (rs.Eof() || rs.FieldCount() == 0)
        return {};
    return rs.Fields(0).Value();
}

} // namespace velmar_test
