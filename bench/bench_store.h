#pragma once
#include "platform/data/connection.h"
#include "platform/data/stores.h"
#include "shell/demo_data.h"
#include "shell/module1.h"

#include <QString>

// The generated register's size: VELMAR_REGISTER_ROWS, 100,000 by default.
inline int benchRows()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VELMAR_REGISTER_ROWS", &ok);
    return ok && n > 0 ? n : 100000;
}

// Both stores of `folder` (made from db/ when missing), Sql_Conn open on the main one and `side`
// on the side one.
inline void openStores(const QString& folder, platform::data::Connection& side)
{
    platform::data::setDataFolder(folder);
    platform::data::ensureStores(folder);
    shell::Sql_Conn().Close();
    shell::Sql_Conn().setProvider(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
    shell::Sql_Conn().Open();
    side.Open(QStringLiteral("MSDASQL.1;DBQ=e:\\data\\reror_varek.mdb"));
}

// Both stores made fresh from db/ in `folder`, opened, filled with the demo's data.
inline void openDemoStores(const QString& folder, platform::data::Connection& side)
{
    openStores(folder, side);
    shell::seedDemo(shell::Sql_Conn(), side);
}
