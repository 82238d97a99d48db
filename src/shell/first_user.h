#pragma once

namespace shell {

// The first start of an empty data folder: when the main store's password table holds no user,
// asks for the first user's name and password and writes the pair to both stores' user tables
// (password, password_) with no denied item. Returns false when no name or no password was
// given or the write failed (after its notice): there is then nobody who could sign in.
bool ensureFirstUser();

} // namespace shell
