#include "shell/user_store.h"
#include "shell/menu_tree.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/record_steps.h"
#include "platform/data/sql_text.h"

#include <QHash>
#include <QSet>

namespace shell::users {

namespace data = platform::data;
using data::sqlText;
using namespace Qt::StringLiterals;

namespace {

QString byNameAndPassword(const QString& table, const QString& name, const QString& password)
{
    return u"select * from "_s + table + u" where username="_s + sqlText(name) + u" and password="_s
        + sqlText(password);
}

// The pair's row in `table` (password or password_) unless it is there: whether it wrote.
bool addPair(data::Connection& side, const QString& table, const QString& name, const QString& password)
{
    data::Recordset rs;
    rs.Open(byNameAndPassword(table, name, password), side);
    if (rs.RecordCount() > 0)
        return false;
    side.execute(u"insert into %1 (username, password) values (%2, %3)"_s.arg(table, sqlText(name), sqlText(password)));
    return true;
}

// The main store's part of a user, inside the caller's transaction.
void writeMain(data::Connection& side, const QString& name, const QString& password, bool withRights)
{
    addPair(side, u"password"_s, name, password);
    if (withRights) {
        data::Recordset held;
        held.Open(u"select mnusubname, mnuindex from user_access where username="_s + sqlText(name), side);
        QSet<QString> keys;
        for (int r = 0; r < held.RecordCount(); ++r)
            keys.insert(itemKey(held.value(r, 0), held.value(r, 1)));
        data::Recordset menu;
        menu.Open(u"select mnusubname, mnuindex from menulist"_s, side);
        for (int r = 0; r < menu.RecordCount(); ++r) {
            const QVariant sub = menu.value(r, 0), index = menu.value(r, 1);
            if (keys.contains(itemKey(sub, index)))
                continue;
            data::Recordset row;
            row.Open(u"select * from user_access where 1=0"_s, side);
            row.AddNew();
            row.Fields(u"username"_s) = name;
            row.Fields(u"mnusubname"_s) = sub;
            row.Fields(u"mnuindex"_s) = index;
            row.Fields(u"show_hide"_s) = 0;
            row.Update();
            keys.insert(itemKey(sub, index));
        }
    }
}

// The item of the group's own menu under which a sub-menu item is listed in the editor: for a
// sub-menu of a sub-menu, the own-menu item at the top of its chain.
const MenuItem* ownMenuAncestor(const MenuItem& item)
{
    const MenuItem* p = &item;
    for (int guard = 0; p && p->subNumber != 0 && guard < 10; ++guard)
        p = findMenuItem(p->parentArray, p->parentIndex);
    return p && p->subNumber == 0 ? p : nullptr;
}

// A menu item that came after the users were made, and the item whose right it takes.
struct LaterItem {
    QString sub;
    int index;
    QString like;
    int likeIndex;
};
// Taking a received file into the register is a part of receiving it.
const LaterItem kLaterItems[] = {{u"Emkan"_s, 9, u"Emkan"_s, 8}};

// An item of the catalogue as its row spells it; gained: the start adds it to the catalogue.
struct CatalogueItem {
    QVariant sub, index;
    bool gained;
};

// A `user_access` row to add.
struct UserRight {
    QString user;
    QVariant sub, index, shown;
};

// The rows that complete the rights of every user who has rights rows: one for each catalogued
// item the user lacks. A later item takes the user's right to the item it follows; an item the
// catalogue gains now is denied, as a new user's items are; any other item the user lacks keeps
// what the sign-in gave it without a row, shown. Read only.
QList<UserRight> lackingRights(data::Connection& side, const QList<CatalogueItem>& catalogue)
{
    data::Recordset held;
    held.Open(u"select username, mnusubname, mnuindex, show_hide from user_access order by rowid"_s, side);
    QStringList users;
    // user and item -> the user's first row's show_hide, or a denying one: the sign-in lets any deny
    QHash<QString, QVariant> rights;
    for (int r = 0; r < held.RecordCount(); ++r) {
        const QString user = held.value(r, 0).toString();
        if (!users.contains(user))
            users << user;
        const QString key = user + u'\n' + itemKey(held.value(r, 1), held.value(r, 2));
        if (!rights.contains(key) || (denies(held.value(r, 3)) && !denies(rights.value(key))))
            rights.insert(key, held.value(r, 3));
    }
    QHash<QString, const CatalogueItem*> items;
    for (const CatalogueItem& item : catalogue)
        items.insert(itemKey(item.sub, item.index), &item);
    // What the user's row for the item says, or would say once added.
    const auto rightOf = [&](const QString& user, const QString& key, const auto& self) -> QVariant {
        if (const auto held = rights.constFind(user + u'\n' + key); held != rights.cend())
            return *held;
        for (const LaterItem& later : kLaterItems)
            if (itemKey(later.sub, later.index) == key && items.contains(itemKey(later.like, later.likeIndex)))
                return self(user, itemKey(later.like, later.likeIndex), self);
        return items.value(key)->gained ? 0 : 1;
    };
    QList<UserRight> lacking;
    for (const QString& user : users)
        for (const CatalogueItem& item : catalogue) {
            const QString key = itemKey(item.sub, item.index);
            if (rights.contains(user + u'\n' + key))
                continue;
            const QVariant shown = rightOf(user, key, rightOf);
            lacking << UserRight{user, item.sub, item.index, shown};
            rights.insert(user + u'\n' + key, shown);
        }
    return lacking;
}

// Every user who has rights rows gets the rows it lacks (lackingRights); a store where no user
// lacks one is only read.
void completeRights(data::Connection& side, const QList<CatalogueItem>& catalogue)
{
    if (lackingRights(side, catalogue).isEmpty())
        return;
    data::Transaction tx(side);
    const QList<UserRight> lacking = lackingRights(side, catalogue); // what another start left
    data::Recordset row;
    row.Open(u"select * from user_access where 1=0"_s, side);
    for (const UserRight& right : lacking) {
        row.AddNew();
        row.Fields(u"username"_s) = right.user;
        row.Fields(u"mnusubname"_s) = right.sub;
        row.Fields(u"mnuindex"_s) = right.index;
        row.Fields(u"show_hide"_s) = right.shown;
        row.Update();
    }
    tx.commit();
}

} // namespace

bool denies(const QVariant& showHide)
{
    if (showHide.isNull())
        return false;
    if (showHide.typeId() == QMetaType::QString) {
        const QString text = showHide.toString().trimmed();
        return text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0;
    }
    bool ok = false;
    const double number = showHide.toDouble(&ok);
    return ok && number == 0;
}

QString itemKey(const QVariant& sub, const QVariant& index)
{
    return sub.toString().toLower() + u'|' + QString::number(index.toLongLong());
}

void create(data::Connection& side, const QString& name, const QString& password, bool withRights)
{
    // Both parts in one transaction of the side connection: a part either store refuses takes
    // the other back with it. The files commit the side store first, so a failure between the two
    // commits leaves a copy without its user, which repairUsers drops (now, or at the next start).
    data::Transaction tx(side);
    writeMain(side, name, password, withRights);
    addPair(side, u"password_"_s, name, password);
    try {
        tx.commit();
    } catch (const platform::Failure&) {
        try {
            repairUsers(side);
        } catch (const platform::Failure&) {
        }
        throw;
    }
}

void repairUsers(data::Connection& side)
{
    data::Transaction tx(side);
    side.execute(u"delete from password_ where not exists "
                 "(select 1 from password p where p.username = password_.username)"_s);
    side.execute(u"insert into password_ (username, password) select username, password from password p "
                 "where not exists (select 1 from password_ q where q.username = p.username) order by rowid"_s);
    tx.commit();
}

void catalogueMenu(data::Connection& side)
{
    const auto listedItems = [&side] {
        data::Recordset rs;
        rs.Open(u"select * from menulist"_s, side);
        QList<CatalogueItem> listed;
        const int subCol = platform::toolkit::columnOrThrow(rs, u"mnusubname"_s);
        const int indexCol = platform::toolkit::columnOrThrow(rs, u"mnuindex"_s);
        for (int r = 0; r < rs.RecordCount(); ++r)
            listed << CatalogueItem{rs.value(r, subCol), rs.value(r, indexCol), false};
        return listed;
    };
    const auto missing = [](const QList<CatalogueItem>& catalogue) {
        QSet<QString> listed;
        for (const CatalogueItem& item : catalogue)
            listed.insert(itemKey(item.sub, item.index));
        QList<const MenuItem*> out;
        for (const MenuItem& item : menuTree()) {
            if (item.isTopMenu() || item.rightsName().isEmpty())
                continue;
            const QString key = itemKey(item.rightsName(), item.index);
            if (!listed.contains(key))
                out << &item;
            listed.insert(key);
        }
        return out;
    };
    QList<CatalogueItem> catalogue = listedItems();
    const QList<const MenuItem*> lacking = missing(catalogue);
    for (const MenuItem* item : lacking)
        catalogue << CatalogueItem{item->rightsName(), item->index, true};
    // The users' rows first: a stop before the catalogue's own commit leaves the item to add
    // again at the next start, and the users who have its row already are passed over then.
    completeRights(side, catalogue);
    // A store this version has catalogued is only read.
    if (lacking.isEmpty())
        return;

    data::Transaction tx(side);
    data::Recordset rs;
    rs.Open(u"select * from menulist where 1=0"_s, side);
    const QList<const MenuItem*> added = missing(listedItems());
    for (const MenuItem* item : added) {
        rs.AddNew();
        rs.Fields(u"mnusubname"_s) = item->rightsName();
        rs.Fields(u"mnuindex"_s) = item->index;
        rs.Fields(u"mnucaption"_s) = item->caption;
        if (item->subNumber != 0) {
            rs.Fields(u"mnuparentname"_s) = item->group;
            if (const MenuItem* own = ownMenuAncestor(*item))
                rs.Fields(u"mnuparentindex"_s) = own->index;
        }
        rs.Update();
    }
    if (!added.isEmpty())
        tx.commit();
}

bool remove(data::Connection& side, const QString& name)
{
    return side.execute(u"delete from password where rowid = (select min(rowid) from password where username="_s
                        + sqlText(name) + u")"_s)
        > 0;
}

void changePassword(data::Connection& side, const QString& name, const QString& oldPassword, const QString& newPassword)
{
    const int changed = side.execute(u"update password set password = "_s + sqlText(newPassword)
                                     + u" where rowid = (select min(rowid) from ("_s
                                     + byNameAndPassword(u"password"_s, name, oldPassword).replace(u"select *"_s, u"select rowid"_s)
                                     + u"))"_s);
    if (changed == 0)
        throw platform::Failure(u"Row cannot be located for updating. Some values may have been changed since it was last read."_s);
}

QString rightRows(const Right& right)
{
    return u"select * from user_access where username="_s + sqlText(right.name) + u" and mnusubname="_s
        + sqlText(right.item) + u" and mnuindex="_s + sqlText(right.index);
}

namespace {
QString firstRightRow(const Right& right)
{
    return u" where rowid = (select min(rowid) from ("_s + QString(rightRows(right)).replace(u"select *"_s, u"select rowid"_s)
        + u"))"_s;
}
} // namespace

void setShown(data::Connection& side, const Right& right, bool shown)
{
    side.execute(u"update user_access set show_hide = "_s + (shown ? u"1"_s : u"0"_s) + firstRightRow(right));
}

void toggleShown(data::Connection& side, const Right& right)
{
    side.execute(u"update user_access set show_hide = case when show_hide = 0 then 1 else 0 end"_s + firstRightRow(right));
}

int count(data::Connection& side)
{
    data::Recordset rs;
    rs.Open(u"select count(*) as n from password"_s, side);
    return rs.Fields(0).Value().toInt();
}

} // namespace shell::users
