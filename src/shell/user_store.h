#pragma once
#include <QString>
#include <QVariant>

namespace platform::data {
class Connection;
}

// The user tables: `password` and `user_access` in the main store, the copy `password_` in the
// side store. Every function takes the side connection, which reaches both. A transaction over
// both files is not atomic, so what a crash between the two files' commits leaves is repaired by
// repairUsers() when the stores open.
namespace shell::users {

// The user's `password` row (unless one with this password is there), its `password_` copy
// (likewise) and, with rights, a `user_access` row (not denied) for every menu item it lacks.
// Throws platform::Failure with nothing of the user written when either store fails.
void create(platform::data::Connection& side, const QString& name, const QString& password, bool withRights);

// A user is its `password` row: a copy without it is dropped, a user without a copy gets one.
void repairUsers(platform::data::Connection& side);

// The catalogue of menu items (`menulist`) gets every item of the main window's menu tree it
// does not list yet, so a fresh store (or a later menu item) gets its rows on first use. Every
// user who has rights rows gets a row for each catalogued item it lacks (see user_store.cpp).
void catalogueMenu(platform::data::Connection& side);

// Deletes the first `password` row of the name; false when it has none.
bool remove(platform::data::Connection& side, const QString& name);
// The first `password` row of the name and old password gets the new password; throws
// platform::Failure when that row is gone or the store refuses.
void changePassword(platform::data::Connection& side, const QString& name, const QString& oldPassword,
                    const QString& newPassword);

// One menu right of a user, as the rights lists show it.
struct Right {
    QString name, item, index;
};
// The `user_access` rows of a right.
QString rightRows(const Right& right);
// The right's first row shown (granted) or hidden (denied); a right with no row is left alone.
void setShown(platform::data::Connection& side, const Right& right, bool shown);
// The right's first row the other way round (a NULL counts as shown).
void toggleShown(platform::data::Connection& side, const Right& right);

// A `user_access` row's show_hide "equals false" (0 or False) and so denies its item; NULL and
// empty have no effect.
bool denies(const QVariant& showHide);

// Two menu keys are the same item: the array name without regard to case, the same index.
QString itemKey(const QVariant& sub, const QVariant& index);

// How many rows of `password` there are.
int count(platform::data::Connection& side);

} // namespace shell::users
