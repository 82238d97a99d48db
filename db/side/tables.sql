-- Tables of the side store: only what the user administration reads through the side
-- connection. Every other table lives in the main store, which the side connection attaches.

-- Second copy of each user name and password pair made by the user administration
-- (key username + password). Added and looked up only, never changed or deleted.
CREATE TABLE IF NOT EXISTS password_ (
    username TEXT,
    password TEXT
);

-- Catalogue of menu items (key mnusubname + mnuindex). mnuparentname and mnuparentindex
-- place an item of a sub-menu under the item of its group's own menu.
CREATE TABLE IF NOT EXISTS menulist (
    mnusubname     TEXT COLLATE NOCASE,
    mnuindex       INTEGER,
    mnucaption     TEXT,
    mnuparentname  TEXT COLLATE NOCASE,
    mnuparentindex INTEGER
);

-- Log table: only listed by the user administration, nothing writes it (no key).
CREATE TABLE IF NOT EXISTS logfile (
    usr  TEXT,
    pss  TEXT,
    date TEXT,
    time TEXT,
    frm  TEXT,
    dsc  TEXT,
    name TEXT
);

CREATE INDEX IF NOT EXISTS password__username ON password_ (username);
CREATE INDEX IF NOT EXISTS menulist_sub ON menulist (mnusubname, mnuindex);
CREATE INDEX IF NOT EXISTS menulist_parent ON menulist (mnuparentname, mnuparentindex);
