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

// Buyers for every second motorcycle of the register (the generator writes a handful), when the
// store holds fewer than a quarter of its rows: the buyer worksheet's rows.
inline void addBuyers(platform::data::Connection& mainDb, int rows, int buyers)
{
    if (buyers >= rows / 4)
        return;
    mainDb.execute(QStringLiteral(
        "INSERT INTO buy (doc_no, Buy_Name, Buy_Father, Buy_ID_No, Buy_Reg_Date, Buy_Sodor, completed_sanad, "
        "sodor_kart, kart_oil) "
        "SELECT doc_no, 'خريدار ' || (rowid * 7919 % 40000), 'پدر ' || (rowid % 900), CAST(rowid * 31 % 99991 AS TEXT), "
        "printf('13%02d/%02d/%02d', 30 + rowid % 50, 1 + rowid % 12, 1 + rowid % 28), "
        "CASE rowid % 4 WHEN 0 THEN 'تهران' WHEN 1 THEN 'كرج' WHEN 2 THEN 'قم' ELSE 'ساري' END, "
        "rowid % 2, rowid % 3 = 0, rowid % 5 = 0 FROM daily_make WHERE rowid % 2 = 0 "
        "AND doc_no NOT IN (SELECT doc_no FROM buy WHERE doc_no IS NOT NULL)"));
    mainDb.execute(QStringLiteral("ANALYZE"));
}
