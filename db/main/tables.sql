-- Tables of the main store.
-- Codes and numbers that users type are TEXT COLLATE NOCASE so leading zeros survive and
-- look-ups ignore case. Persian dates are TEXT (yyyy/mm/dd, compared as text).
-- Money is INTEGER rials. Flags are INTEGER 0/1 and start at 0 as Yes/No fields do.
-- No key is declared unique: the windows look a key up before every write and stored data
-- may hold duplicates, which some reports list. Every table keeps its implicit rowid.

-- Production register: one row per produced motorcycle (key in practice: doc_no).
-- Column order matters: transfer files copy rows column by column. The sort_ columns last are
-- what the worksheets show of other tables for the motorcycle (product, colour and design
-- names, its order's dealer code and name, its buyer's paperwork flags), kept by the triggers
-- below so that a sort on them reads an index instead of the whole register.
CREATE TABLE IF NOT EXISTS daily_make (
    doc_no       TEXT COLLATE NOCASE,
    DocInt       INTEGER,
    make_date    TEXT,
    pro_code     TEXT COLLATE NOCASE,
    motor_No     TEXT COLLATE NOCASE,
    Cover_No     TEXT COLLATE NOCASE,
    Color        TEXT COLLATE NOCASE,
    design       TEXT COLLATE NOCASE,
    Model        TEXT,
    note         TEXT,
    Pelak        TEXT COLLATE NOCASE,
    Pelak_serial TEXT COLLATE NOCASE,
    Fix_Date     TEXT,
    Fish_No      TEXT COLLATE NOCASE,
    Fish         TEXT,
    Fish_Date    TEXT,
    rahvar_code  TEXT COLLATE NOCASE,
    order_no     TEXT COLLATE NOCASE,
    Sailled      INTEGER DEFAULT 0,
    barname      TEXT COLLATE NOCASE,
    bar_no2      TEXT COLLATE NOCASE,
    bar_date2    TEXT,
    marjoi       TEXT COLLATE NOCASE,
    batel        INTEGER DEFAULT 0,
    darkhast     TEXT COLLATE NOCASE,
    Price        INTEGER,
    Price_Sabt   INTEGER,
    factor_no    INTEGER,
    print        INTEGER DEFAULT 0,
    factor_date  TEXT,
    sort_pro_name              TEXT,
    sort_color_name            TEXT,
    sort_design_name           TEXT,
    sort_kandid_code           TEXT COLLATE NOCASE,
    sort_kandid_name           TEXT,
    sort_completed_sanad       INTEGER,
    sort_completed_sanad_empty INTEGER,
    sort_sodor_kart            INTEGER,
    sort_kart_kandid           INTEGER,
    sort_bime_kandid           INTEGER,
    sort_kart_oil              INTEGER
);

-- Products (key pro_code).
CREATE TABLE IF NOT EXISTS produce (
    pro_code         TEXT COLLATE NOCASE,
    Pro_Name         TEXT,
    tafsili          TEXT,
    nombering_code   TEXT COLLATE NOCASE,
    tip              TEXT,
    cilandr          TEXT,
    capacity         TEXT,
    mehvar           TEXT,
    karbari          TEXT,
    F_motor          TEXT COLLATE NOCASE,
    F_shasi          TEXT COLLATE NOCASE,
    CylinderCapacity TEXT,
    FuelType         TEXT,
    DocNo            TEXT COLLATE NOCASE,
    WNo              TEXT
);

-- Colours (key color_code).
CREATE TABLE IF NOT EXISTS color (
    color_code TEXT COLLATE NOCASE,
    color_name TEXT
);

-- Designs (key design_code).
CREATE TABLE IF NOT EXISTS design (
    design_code TEXT COLLATE NOCASE,
    Design_Name TEXT
);

-- Traffic-police offices (key rahvar_code).
CREATE TABLE IF NOT EXISTS rahvar (
    rahvar_code TEXT COLLATE NOCASE,
    rahvar_name TEXT
);

-- Plate series (key serial_code). Motorcycles store the series by its name.
CREATE TABLE IF NOT EXISTS serial (
    serial_code TEXT COLLATE NOCASE,
    serial_Name TEXT COLLATE NOCASE,
    ostan       TEXT,
    city_name   TEXT,
    officer     TEXT
);

-- Dealers (key kandid_code, kept exactly as typed). Branch is "0101" or "0102".
CREATE TABLE IF NOT EXISTS kandid (
    kandid_code TEXT COLLATE NOCASE,
    Kandid_Name TEXT,
    Address     TEXT,
    tel         TEXT,
    fax         TEXT,
    email       TEXT,
    ec_code     TEXT COLLATE NOCASE,
    tafsili     TEXT COLLATE NOCASE,
    market      TEXT,
    PostCode    TEXT COLLATE NOCASE,
    RegNo       TEXT COLLATE NOCASE,
    RegDate     TEXT,
    Branch      TEXT COLLATE NOCASE
);

-- Dealer orders (sale permits), key order_no as typed.
CREATE TABLE IF NOT EXISTS orderr (
    order_no    TEXT COLLATE NOCASE,
    order_date  TEXT,
    kandid_code TEXT COLLATE NOCASE,
    city        TEXT,
    tel         TEXT,
    Address     TEXT,
    atf         TEXT COLLATE NOCASE
);

-- Permit lines, key order_no + design + pro_code + Color.
CREATE TABLE IF NOT EXISTS majore2 (
    order_no        TEXT COLLATE NOCASE,
    design          TEXT COLLATE NOCASE,
    pro_code        TEXT COLLATE NOCASE,
    Color           TEXT COLLATE NOCASE,
    amount          INTEGER,
    note            TEXT,
    price_unit      INTEGER,
    price_unit_sabt INTEGER,
    price_sum       INTEGER,
    price_sum_sabt  INTEGER
);

-- Lines of the older order window, key order_no + pro_code.
CREATE TABLE IF NOT EXISTS order_detail (
    order_no   TEXT COLLATE NOCASE,
    pro_code   TEXT COLLATE NOCASE,
    Price      INTEGER,
    amount     INTEGER,
    design     TEXT COLLATE NOCASE,
    Color      TEXT COLLATE NOCASE,
    Model      TEXT,
    price_sabt INTEGER
);

-- Dealers' payments against orders. No key: rows are added and edited in a grid.
-- The payments grid captions its columns by position, so the order is fixed.
CREATE TABLE IF NOT EXISTS payment (
    order_no      TEXT COLLATE NOCASE,
    Price_Payment INTEGER,
    Pay_No        TEXT COLLATE NOCASE,
    Pay_Type      TEXT,
    SarResid      TEXT,
    note          TEXT
);

-- Waybills, key order_no + bar_no. Every column keeps the typed text, counts and freight too.
CREATE TABLE IF NOT EXISTS order_bar (
    order_no        TEXT COLLATE NOCASE,
    bar_no          TEXT COLLATE NOCASE,
    bar_date        TEXT,
    driver_name     TEXT,
    trans_type      TEXT,
    trans_no        TEXT COLLATE NOCASE,
    kart            TEXT,
    sanad           TEXT,
    bime            TEXT,
    garanti         TEXT,
    k_haml          TEXT,
    note            TEXT,
    yadaki1         TEXT,
    yadaki2         TEXT,
    yadaki3         TEXT,
    yadaki4         TEXT,
    yadaki5         TEXT,
    yadaki6         TEXT,
    yadaki7         TEXT,
    yadaki8         TEXT,
    yadaki9         TEXT,
    yadaki10        TEXT,
    yadaki11        TEXT,
    yadaki12        TEXT,
    yadaki13        TEXT,
    yadaki14        TEXT,
    yadaki15        TEXT,
    yadaki16        TEXT,
    yadaki17        TEXT,
    yadaki_amount1  TEXT,
    yadaki_amount2  TEXT,
    yadaki_amount3  TEXT,
    yadaki_amount4  TEXT,
    yadaki_amount5  TEXT,
    yadaki_amount6  TEXT,
    yadaki_amount7  TEXT,
    yadaki_amount8  TEXT,
    yadaki_amount9  TEXT,
    yadaki_amount10 TEXT,
    yadaki_amount11 TEXT,
    yadaki_amount12 TEXT,
    yadaki_amount13 TEXT,
    yadaki_amount14 TEXT,
    yadaki_amount15 TEXT,
    yadaki_amount16 TEXT,
    yadaki_amount17 TEXT
);

-- Movement rows per motorcycle (State "3" transfer, "2" return). No key: rows are only added,
-- and deleted by order_no + barname or by motor_No + doc_no.
CREATE TABLE IF NOT EXISTS order_detail_orj (
    kandid_code1 TEXT COLLATE NOCASE,
    Order_no1    TEXT COLLATE NOCASE,
    bar_no1      TEXT COLLATE NOCASE,
    motor_No     TEXT COLLATE NOCASE,
    Cover_No     TEXT COLLATE NOCASE,
    doc_no       TEXT COLLATE NOCASE,
    kandid_code2 TEXT COLLATE NOCASE,
    Order_no2    TEXT COLLATE NOCASE,
    bar_no2      TEXT COLLATE NOCASE,
    Date         TEXT,
    State        TEXT COLLATE NOCASE,
    order_no     TEXT COLLATE NOCASE,
    barname      TEXT COLLATE NOCASE
);

-- Register of transfers (state "1") and returns (state "0"). No key, found by motor_no.
CREATE TABLE IF NOT EXISTS fidback (
    kandid_code1 TEXT COLLATE NOCASE,
    order_no1    TEXT COLLATE NOCASE,
    bar_no1      TEXT COLLATE NOCASE,
    motor_no     TEXT COLLATE NOCASE,
    date         TEXT,
    price        INTEGER,
    kandid_code2 TEXT COLLATE NOCASE,
    order_no2    TEXT COLLATE NOCASE,
    bar_no2      TEXT COLLATE NOCASE,
    state        TEXT COLLATE NOCASE
);

-- Retail buyer of one motorcycle and the paperwork steps of the sale (key doc_no). The sort_
-- columns last are the buyer worksheet's columns of the motorcycle (the first register row of
-- the document) and its order's dealer code, kept by the triggers below.
CREATE TABLE IF NOT EXISTS buy (
    doc_no                     TEXT COLLATE NOCASE,
    Buy_Name                   TEXT,
    Buy_Father                 TEXT,
    Buy_National_Code          TEXT COLLATE NOCASE,
    Buy_ID_No                  TEXT COLLATE NOCASE,
    Buy_Reg_Date               TEXT,
    Buy_Sodor                  TEXT,
    Buy_Address                TEXT,
    Buy_Job                    TEXT,
    Buy_Tel                    TEXT,
    Buy_Pro_Code               TEXT COLLATE NOCASE,
    completed                  INTEGER DEFAULT 0,
    completed_date             TEXT,
    completed_sanad            INTEGER DEFAULT 0,
    completed_date_sanad       TEXT,
    completed_sanad_empty      INTEGER DEFAULT 0,
    completed_date_sanad_empty TEXT,
    kart_kandid                INTEGER DEFAULT 0,
    kart_kandid_date           TEXT,
    kart_bime                  INTEGER DEFAULT 0,
    kart_bime_date             TEXT,
    bime_kandid                INTEGER DEFAULT 0,
    bime_kandid_date           TEXT,
    kart_oil                   INTEGER DEFAULT 0,
    kart_oil_date              TEXT,
    sodor_kart                 INTEGER DEFAULT 0,
    sodor_kart_date            TEXT,
    SodorDate                  TEXT,
    BirthPlace                 TEXT,
    CellPhone                  TEXT,
    sort_order_no              TEXT COLLATE NOCASE,
    sort_pelak_serial          TEXT COLLATE NOCASE,
    sort_pelak                 TEXT COLLATE NOCASE,
    sort_cover_no              TEXT COLLATE NOCASE,
    sort_motor_no              TEXT COLLATE NOCASE,
    sort_kandid_code           TEXT COLLATE NOCASE
);

-- Guarantee and card state of a sold motorcycle (key motor_no + cover_no).
CREATE TABLE IF NOT EXISTS garanty (
    motor_no     TEXT COLLATE NOCASE,
    cover_no     TEXT COLLATE NOCASE,
    doc_no       TEXT COLLATE NOCASE,
    Pelak        TEXT COLLATE NOCASE,
    Pelak_Serial TEXT COLLATE NOCASE,
    Garanty      INTEGER DEFAULT 0,
    Date         TEXT,
    sharp_card   INTEGER DEFAULT 0,
    sharp_Date   TEXT,
    recive_card  INTEGER DEFAULT 0,
    recive_Date  TEXT
);

-- Insurance policy of a motorcycle (key doc_no). row only orders a report, nothing writes it.
CREATE TABLE IF NOT EXISTS bime (
    doc_no    TEXT COLLATE NOCASE,
    bime      INTEGER DEFAULT 0,
    bime_date TEXT,
    row       INTEGER
);

-- Users (key username + password). The third column is the status shown in the users list.
CREATE TABLE IF NOT EXISTS password (
    username TEXT,
    password TEXT,
    vaziat   TEXT
);

-- Menu rights, one row per user and item (key username + mnusubname + mnuindex).
-- show_hide 0 denies the item, 1 or NULL leaves it alone.
CREATE TABLE IF NOT EXISTS user_Access (
    username   TEXT,
    mnusubname TEXT COLLATE NOCASE,
    mnuindex   INTEGER,
    show_hide  INTEGER
);

-- The one row of report bounds: every writer changes it in place, nobody adds or deletes.
CREATE TABLE IF NOT EXISTS Filter (
    date1   TEXT,
    date2   TEXT,
    kandid1 TEXT COLLATE NOCASE,
    kandid2 TEXT COLLATE NOCASE,
    order1  TEXT COLLATE NOCASE,
    order2  TEXT COLLATE NOCASE,
    pro1    TEXT COLLATE NOCASE,
    pro2    TEXT COLLATE NOCASE,
    bar1    TEXT COLLATE NOCASE,
    bar2    TEXT COLLATE NOCASE,
    doc1    TEXT COLLATE NOCASE,
    doc2    TEXT COLLATE NOCASE
);

-- Columns the windows look rows up by.
CREATE INDEX IF NOT EXISTS daily_make_doc_no ON daily_make (doc_no);
CREATE INDEX IF NOT EXISTS daily_make_motor_no ON daily_make (motor_No);
CREATE INDEX IF NOT EXISTS daily_make_cover_no ON daily_make (Cover_No);
CREATE INDEX IF NOT EXISTS daily_make_pelak ON daily_make (Pelak);
CREATE INDEX IF NOT EXISTS daily_make_make_date ON daily_make (make_date);
-- The order number alone, so a sort on it reads its ties in row-key order from the index; a
-- waybill's look-up reads its order's few rows.
CREATE INDEX IF NOT EXISTS daily_make_order_no ON daily_make (order_no);
CREATE INDEX IF NOT EXISTS daily_make_barname ON daily_make (barname);
CREATE INDEX IF NOT EXISTS daily_make_docint ON daily_make (DocInt);
-- Every sort the worksheets offer on the register's own columns reads one of these in order
-- instead of sorting the whole register; each is spelled as the statement's ORDER BY reaches
-- the store (a document number read as a number keeps the column's NOCASE, or it is not used).
CREATE INDEX IF NOT EXISTS daily_make_doc_number ON daily_make (CAST(doc_no AS integer) COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS daily_make_date_doc_number ON daily_make (make_date, CAST(doc_no AS integer) COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS daily_make_pro_code ON daily_make (pro_code);
CREATE INDEX IF NOT EXISTS daily_make_pelak_serial ON daily_make (Pelak_serial);
CREATE INDEX IF NOT EXISTS daily_make_design ON daily_make (design);
CREATE INDEX IF NOT EXISTS daily_make_model ON daily_make (Model);
CREATE INDEX IF NOT EXISTS daily_make_sailled ON daily_make (Sailled);
CREATE INDEX IF NOT EXISTS daily_make_price ON daily_make (Price);
CREATE INDEX IF NOT EXISTS daily_make_price_sabt ON daily_make (Price_Sabt);
CREATE INDEX IF NOT EXISTS produce_pro_code ON produce (pro_code);
CREATE INDEX IF NOT EXISTS color_code ON color (color_code);
CREATE INDEX IF NOT EXISTS design_code ON design (design_code);
CREATE INDEX IF NOT EXISTS rahvar_code ON rahvar (rahvar_code);
CREATE INDEX IF NOT EXISTS serial_code ON serial (serial_code);
CREATE INDEX IF NOT EXISTS kandid_code ON kandid (kandid_code);
CREATE INDEX IF NOT EXISTS orderr_order_no ON orderr (order_no);
CREATE INDEX IF NOT EXISTS orderr_kandid_code ON orderr (kandid_code);
CREATE INDEX IF NOT EXISTS majore2_order_no ON majore2 (order_no);
CREATE INDEX IF NOT EXISTS order_detail_order_no ON order_detail (order_no);
CREATE INDEX IF NOT EXISTS payment_order_no ON payment (order_no);
CREATE INDEX IF NOT EXISTS order_bar_order_no ON order_bar (order_no, bar_no);
CREATE INDEX IF NOT EXISTS order_bar_bar_no ON order_bar (bar_no);
CREATE INDEX IF NOT EXISTS order_detail_orj_motor_no ON order_detail_orj (motor_No);
CREATE INDEX IF NOT EXISTS order_detail_orj_order_no ON order_detail_orj (order_no, barname);
CREATE INDEX IF NOT EXISTS fidback_motor_no ON fidback (motor_no);
CREATE INDEX IF NOT EXISTS buy_doc_no ON buy (doc_no);
-- The buyer worksheet's filters and sorts on the buyer's own columns, its list read in order.
CREATE INDEX IF NOT EXISTS buy_doc_val ON buy (val(doc_no));
CREATE INDEX IF NOT EXISTS buy_name ON buy (Buy_Name);
CREATE INDEX IF NOT EXISTS buy_father ON buy (Buy_Father);
CREATE INDEX IF NOT EXISTS buy_id_no ON buy (Buy_ID_No);
CREATE INDEX IF NOT EXISTS buy_reg_date ON buy (Buy_Reg_Date);
CREATE INDEX IF NOT EXISTS buy_sodor ON buy (Buy_Sodor);
CREATE INDEX IF NOT EXISTS garanty_motor_no ON garanty (motor_no, cover_no);
CREATE INDEX IF NOT EXISTS garanty_doc_no ON garanty (doc_no);
CREATE INDEX IF NOT EXISTS garanty_pelak ON garanty (Pelak);
CREATE INDEX IF NOT EXISTS bime_doc_no ON bime (doc_no);
CREATE INDEX IF NOT EXISTS password_username ON password (username);
CREATE INDEX IF NOT EXISTS user_access_username ON user_Access (username, mnusubname);

-- Substring search: one trigram index per number column that windows search with
-- LIKE '%...%' (a column of its own, so a pattern reads only that column's entries). The
-- indexes hold no text of their own: they read daily_make's rows, and each one's triggers
-- keep it in step with every write. The data layer only narrows a LIKE with them; the LIKE
-- itself still decides, so the rows are always those of a plain scan. Each index and its
-- triggers name that index alone, so an older store gains or lacks each one whole.
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_doc_no USING fts5(doc_no, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_doc_no_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_doc_no (rowid, doc_no) VALUES (new.rowid, new.doc_no);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_doc_no_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_doc_no (daily_make_trigram_doc_no, rowid, doc_no) VALUES ('delete', old.rowid, old.doc_no);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_doc_no_update AFTER UPDATE OF doc_no ON daily_make WHEN old.doc_no IS NOT new.doc_no BEGIN
    INSERT INTO daily_make_trigram_doc_no (daily_make_trigram_doc_no, rowid, doc_no) VALUES ('delete', old.rowid, old.doc_no);
    INSERT INTO daily_make_trigram_doc_no (rowid, doc_no) VALUES (new.rowid, new.doc_no);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_motor_no USING fts5(motor_No, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_motor_no_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_motor_no (rowid, motor_No) VALUES (new.rowid, new.motor_No);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_motor_no_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_motor_no (daily_make_trigram_motor_no, rowid, motor_No) VALUES ('delete', old.rowid, old.motor_No);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_motor_no_update AFTER UPDATE OF motor_No ON daily_make WHEN old.motor_No IS NOT new.motor_No BEGIN
    INSERT INTO daily_make_trigram_motor_no (daily_make_trigram_motor_no, rowid, motor_No) VALUES ('delete', old.rowid, old.motor_No);
    INSERT INTO daily_make_trigram_motor_no (rowid, motor_No) VALUES (new.rowid, new.motor_No);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_cover_no USING fts5(Cover_No, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_cover_no_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_cover_no (rowid, Cover_No) VALUES (new.rowid, new.Cover_No);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_cover_no_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_cover_no (daily_make_trigram_cover_no, rowid, Cover_No) VALUES ('delete', old.rowid, old.Cover_No);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_cover_no_update AFTER UPDATE OF Cover_No ON daily_make WHEN old.Cover_No IS NOT new.Cover_No BEGIN
    INSERT INTO daily_make_trigram_cover_no (daily_make_trigram_cover_no, rowid, Cover_No) VALUES ('delete', old.rowid, old.Cover_No);
    INSERT INTO daily_make_trigram_cover_no (rowid, Cover_No) VALUES (new.rowid, new.Cover_No);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_pelak USING fts5(Pelak, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_pelak (rowid, Pelak) VALUES (new.rowid, new.Pelak);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_pelak (daily_make_trigram_pelak, rowid, Pelak) VALUES ('delete', old.rowid, old.Pelak);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_update AFTER UPDATE OF Pelak ON daily_make WHEN old.Pelak IS NOT new.Pelak BEGIN
    INSERT INTO daily_make_trigram_pelak (daily_make_trigram_pelak, rowid, Pelak) VALUES ('delete', old.rowid, old.Pelak);
    INSERT INTO daily_make_trigram_pelak (rowid, Pelak) VALUES (new.rowid, new.Pelak);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_pelak_serial USING fts5(Pelak_serial, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_serial_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_pelak_serial (rowid, Pelak_serial) VALUES (new.rowid, new.Pelak_serial);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_serial_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_pelak_serial (daily_make_trigram_pelak_serial, rowid, Pelak_serial) VALUES ('delete', old.rowid, old.Pelak_serial);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_pelak_serial_update AFTER UPDATE OF Pelak_serial ON daily_make WHEN old.Pelak_serial IS NOT new.Pelak_serial BEGIN
    INSERT INTO daily_make_trigram_pelak_serial (daily_make_trigram_pelak_serial, rowid, Pelak_serial) VALUES ('delete', old.rowid, old.Pelak_serial);
    INSERT INTO daily_make_trigram_pelak_serial (rowid, Pelak_serial) VALUES (new.rowid, new.Pelak_serial);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_order_no USING fts5(order_no, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_order_no_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_order_no (rowid, order_no) VALUES (new.rowid, new.order_no);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_order_no_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_order_no (daily_make_trigram_order_no, rowid, order_no) VALUES ('delete', old.rowid, old.order_no);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_order_no_update AFTER UPDATE OF order_no ON daily_make WHEN old.order_no IS NOT new.order_no BEGIN
    INSERT INTO daily_make_trigram_order_no (daily_make_trigram_order_no, rowid, order_no) VALUES ('delete', old.rowid, old.order_no);
    INSERT INTO daily_make_trigram_order_no (rowid, order_no) VALUES (new.rowid, new.order_no);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_barname USING fts5(barname, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_barname_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_barname (rowid, barname) VALUES (new.rowid, new.barname);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_barname_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_barname (daily_make_trigram_barname, rowid, barname) VALUES ('delete', old.rowid, old.barname);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_barname_update AFTER UPDATE OF barname ON daily_make WHEN old.barname IS NOT new.barname BEGIN
    INSERT INTO daily_make_trigram_barname (daily_make_trigram_barname, rowid, barname) VALUES ('delete', old.rowid, old.barname);
    INSERT INTO daily_make_trigram_barname (rowid, barname) VALUES (new.rowid, new.barname);
END;
CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_make_date USING fts5(make_date, content='daily_make', content_rowid='rowid', tokenize='trigram', detail='none');
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_make_date_insert AFTER INSERT ON daily_make BEGIN
    INSERT INTO daily_make_trigram_make_date (rowid, make_date) VALUES (new.rowid, new.make_date);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_make_date_delete AFTER DELETE ON daily_make BEGIN
    INSERT INTO daily_make_trigram_make_date (daily_make_trigram_make_date, rowid, make_date) VALUES ('delete', old.rowid, old.make_date);
END;
CREATE TRIGGER IF NOT EXISTS daily_make_trigram_make_date_update AFTER UPDATE OF make_date ON daily_make WHEN old.make_date IS NOT new.make_date BEGIN
    INSERT INTO daily_make_trigram_make_date (daily_make_trigram_make_date, rowid, make_date) VALUES ('delete', old.rowid, old.make_date);
    INSERT INTO daily_make_trigram_make_date (rowid, make_date) VALUES (new.rowid, new.make_date);
END;

-- The plate window's list of documents without a plate, read in its order, ties by rowid, from
-- this index alone: SQLite takes each number from the index where the list's expression is the
-- key's letter for letter, and skips the conditions the index's own WHERE holds. The plate is a
-- key, not a condition: SQLite's statistics then rate the index as the list's reader.
CREATE INDEX IF NOT EXISTS daily_make_without_plate ON daily_make (Pelak, (cast(doc_no as integer) + 0))
    WHERE doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '';

-- The worksheets' sorts on what they look up in other tables read the sort keys above in order.
-- Each key is the view's own look-up (the first row, lowest rowid, of the table carrying the
-- code), written by one statement: touching a row's key computes all its keys again. A new or
-- changed motorcycle touches its own row; a change to a product, colour, design, order, dealer
-- or buyer touches the motorcycles it names, before and after the change.
CREATE INDEX IF NOT EXISTS daily_make_color ON daily_make (Color);
CREATE INDEX IF NOT EXISTS daily_make_sort_pro_name ON daily_make (sort_pro_name);
CREATE INDEX IF NOT EXISTS daily_make_sort_color_name ON daily_make (sort_color_name);
CREATE INDEX IF NOT EXISTS daily_make_sort_design_name ON daily_make (sort_design_name);
CREATE INDEX IF NOT EXISTS daily_make_sort_kandid_code ON daily_make (sort_kandid_code);
CREATE INDEX IF NOT EXISTS daily_make_sort_kandid_name ON daily_make (sort_kandid_name);
CREATE INDEX IF NOT EXISTS daily_make_sort_completed_sanad ON daily_make (sort_completed_sanad);
CREATE INDEX IF NOT EXISTS daily_make_sort_completed_sanad_empty ON daily_make (sort_completed_sanad_empty);
CREATE INDEX IF NOT EXISTS daily_make_sort_sodor_kart ON daily_make (sort_sodor_kart);
CREATE INDEX IF NOT EXISTS daily_make_sort_kart_kandid ON daily_make (sort_kart_kandid);
CREATE INDEX IF NOT EXISTS daily_make_sort_bime_kandid ON daily_make (sort_bime_kandid);
CREATE INDEX IF NOT EXISTS daily_make_sort_kart_oil ON daily_make (sort_kart_oil);
-- The order worksheet's engine and frame numbers sorted by their leading number, spelled as its
-- statement writes them.
CREATE INDEX IF NOT EXISTS daily_make_cover_val ON daily_make (val(Cover_No));
CREATE INDEX IF NOT EXISTS daily_make_motor_val ON daily_make (val(motor_No));
CREATE TRIGGER IF NOT EXISTS daily_make_sort_keys AFTER UPDATE OF pro_code, Color, design, order_no, doc_no,
    sort_pro_name, sort_color_name, sort_design_name, sort_kandid_code, sort_kandid_name, sort_completed_sanad,
    sort_completed_sanad_empty, sort_sodor_kart, sort_kart_kandid, sort_bime_kandid, sort_kart_oil ON daily_make BEGIN
    UPDATE daily_make SET
        sort_pro_name = (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = daily_make.pro_code ORDER BY x.rowid LIMIT 1),
        sort_color_name = (SELECT x.color_name FROM color x WHERE x.color_code = daily_make.Color ORDER BY x.rowid LIMIT 1),
        sort_design_name = (SELECT x.Design_Name FROM design x WHERE x.design_code = daily_make.design ORDER BY x.rowid LIMIT 1),
        sort_kandid_code = (SELECT o.kandid_code FROM orderr o WHERE o.order_no = daily_make.order_no ORDER BY o.rowid LIMIT 1),
        sort_kandid_name = (SELECT k.Kandid_Name FROM kandid k
            WHERE k.kandid_code = (SELECT o.kandid_code FROM orderr o WHERE o.order_no = daily_make.order_no ORDER BY o.rowid LIMIT 1)
            ORDER BY k.rowid LIMIT 1),
        sort_completed_sanad = ifnull((SELECT x.completed_sanad FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0),
        sort_completed_sanad_empty = ifnull((SELECT x.completed_sanad_empty FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0),
        sort_sodor_kart = ifnull((SELECT x.sodor_kart FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0),
        sort_kart_kandid = ifnull((SELECT x.kart_kandid FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0),
        sort_bime_kandid = ifnull((SELECT x.bime_kandid FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0),
        sort_kart_oil = ifnull((SELECT x.kart_oil FROM buy x WHERE x.doc_no = daily_make.doc_no ORDER BY x.rowid LIMIT 1), 0)
    WHERE rowid = new.rowid;
END;
CREATE TRIGGER IF NOT EXISTS daily_make_sort_keys_insert AFTER INSERT ON daily_make BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE rowid = new.rowid;
END;
CREATE TRIGGER IF NOT EXISTS produce_sort_keys_insert AFTER INSERT ON produce BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE pro_code = new.pro_code;
END;
CREATE TRIGGER IF NOT EXISTS produce_sort_keys_update AFTER UPDATE OF pro_code, Pro_Name ON produce BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE pro_code = old.pro_code OR pro_code = new.pro_code;
END;
CREATE TRIGGER IF NOT EXISTS produce_sort_keys_delete AFTER DELETE ON produce BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE pro_code = old.pro_code;
END;
CREATE TRIGGER IF NOT EXISTS color_sort_keys_insert AFTER INSERT ON color BEGIN
    UPDATE daily_make SET sort_color_name = NULL WHERE Color = new.color_code;
END;
CREATE TRIGGER IF NOT EXISTS color_sort_keys_update AFTER UPDATE OF color_code, color_name ON color BEGIN
    UPDATE daily_make SET sort_color_name = NULL WHERE Color = old.color_code OR Color = new.color_code;
END;
CREATE TRIGGER IF NOT EXISTS color_sort_keys_delete AFTER DELETE ON color BEGIN
    UPDATE daily_make SET sort_color_name = NULL WHERE Color = old.color_code;
END;
CREATE TRIGGER IF NOT EXISTS design_sort_keys_insert AFTER INSERT ON design BEGIN
    UPDATE daily_make SET sort_design_name = NULL WHERE design = new.design_code;
END;
CREATE TRIGGER IF NOT EXISTS design_sort_keys_update AFTER UPDATE OF design_code, Design_Name ON design BEGIN
    UPDATE daily_make SET sort_design_name = NULL WHERE design = old.design_code OR design = new.design_code;
END;
CREATE TRIGGER IF NOT EXISTS design_sort_keys_delete AFTER DELETE ON design BEGIN
    UPDATE daily_make SET sort_design_name = NULL WHERE design = old.design_code;
END;
CREATE TRIGGER IF NOT EXISTS orderr_sort_keys_insert AFTER INSERT ON orderr BEGIN
    UPDATE daily_make SET sort_kandid_code = NULL WHERE order_no = new.order_no;
END;
CREATE TRIGGER IF NOT EXISTS orderr_sort_keys_update AFTER UPDATE OF order_no, kandid_code ON orderr BEGIN
    UPDATE daily_make SET sort_kandid_code = NULL WHERE order_no = old.order_no OR order_no = new.order_no;
END;
CREATE TRIGGER IF NOT EXISTS orderr_sort_keys_delete AFTER DELETE ON orderr BEGIN
    UPDATE daily_make SET sort_kandid_code = NULL WHERE order_no = old.order_no;
END;
CREATE TRIGGER IF NOT EXISTS kandid_sort_keys_insert AFTER INSERT ON kandid BEGIN
    UPDATE daily_make SET sort_kandid_name = NULL
    WHERE order_no IN (SELECT o.order_no FROM orderr o WHERE o.kandid_code = new.kandid_code);
END;
CREATE TRIGGER IF NOT EXISTS kandid_sort_keys_update AFTER UPDATE OF kandid_code, Kandid_Name ON kandid BEGIN
    UPDATE daily_make SET sort_kandid_name = NULL
    WHERE order_no IN (SELECT o.order_no FROM orderr o WHERE o.kandid_code = old.kandid_code OR o.kandid_code = new.kandid_code);
END;
CREATE TRIGGER IF NOT EXISTS kandid_sort_keys_delete AFTER DELETE ON kandid BEGIN
    UPDATE daily_make SET sort_kandid_name = NULL
    WHERE order_no IN (SELECT o.order_no FROM orderr o WHERE o.kandid_code = old.kandid_code);
END;
CREATE TRIGGER IF NOT EXISTS buy_sort_keys_insert AFTER INSERT ON buy BEGIN
    UPDATE daily_make SET sort_completed_sanad = NULL WHERE doc_no = new.doc_no;
END;
CREATE TRIGGER IF NOT EXISTS buy_sort_keys_update AFTER UPDATE OF doc_no, completed_sanad, completed_sanad_empty, sodor_kart,
    kart_kandid, bime_kandid, kart_oil ON buy BEGIN
    UPDATE daily_make SET sort_completed_sanad = NULL WHERE doc_no = old.doc_no OR doc_no = new.doc_no;
END;
CREATE TRIGGER IF NOT EXISTS buy_sort_keys_delete AFTER DELETE ON buy BEGIN
    UPDATE daily_make SET sort_completed_sanad = NULL WHERE doc_no = old.doc_no;
END;

-- The buyer worksheet's sorts on its motorcycle's numbers and dealer read the buyer's sort keys in
-- order. A buyer written or changed in its document number, or in a key itself, computes all its
-- keys again; a motorcycle written, changed in what the keys show, or removed touches the buyers
-- of its document, before and after the change.
CREATE INDEX IF NOT EXISTS buy_sort_order_no ON buy (sort_order_no);
CREATE INDEX IF NOT EXISTS buy_sort_pelak_serial ON buy (sort_pelak_serial);
CREATE INDEX IF NOT EXISTS buy_sort_pelak ON buy (sort_pelak);
CREATE INDEX IF NOT EXISTS buy_sort_cover_val ON buy (val(sort_cover_no));
CREATE INDEX IF NOT EXISTS buy_sort_motor_val ON buy (val(sort_motor_no));
CREATE INDEX IF NOT EXISTS buy_sort_kandid_code ON buy (sort_kandid_code);
CREATE TRIGGER IF NOT EXISTS buy_motor_sort_keys AFTER UPDATE OF doc_no, sort_order_no, sort_pelak_serial, sort_pelak,
    sort_cover_no, sort_motor_no, sort_kandid_code ON buy BEGIN
    UPDATE buy SET
        sort_order_no = (SELECT x.order_no FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1),
        sort_pelak_serial = (SELECT x.Pelak_serial FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1),
        sort_pelak = (SELECT x.Pelak FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1),
        sort_cover_no = (SELECT x.Cover_No FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1),
        sort_motor_no = (SELECT x.motor_No FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1),
        sort_kandid_code = (SELECT x.sort_kandid_code FROM daily_make x WHERE x.doc_no = buy.doc_no ORDER BY x.rowid LIMIT 1)
    WHERE rowid = new.rowid;
END;
CREATE TRIGGER IF NOT EXISTS buy_motor_sort_keys_insert AFTER INSERT ON buy BEGIN
    UPDATE buy SET sort_motor_no = NULL WHERE rowid = new.rowid;
END;
CREATE TRIGGER IF NOT EXISTS daily_make_buy_sort_keys_insert AFTER INSERT ON daily_make BEGIN
    UPDATE buy SET sort_motor_no = NULL WHERE doc_no = new.doc_no;
END;
CREATE TRIGGER IF NOT EXISTS daily_make_buy_sort_keys_update AFTER UPDATE OF doc_no, order_no, Pelak_serial, Pelak, Cover_No,
    motor_No, sort_kandid_code ON daily_make
    WHEN old.doc_no IS NOT new.doc_no OR old.order_no IS NOT new.order_no OR old.Pelak_serial IS NOT new.Pelak_serial
        OR old.Pelak IS NOT new.Pelak OR old.Cover_No IS NOT new.Cover_No OR old.motor_No IS NOT new.motor_No
        OR old.sort_kandid_code IS NOT new.sort_kandid_code BEGIN
    UPDATE buy SET sort_motor_no = NULL WHERE doc_no = old.doc_no OR doc_no = new.doc_no;
END;
CREATE TRIGGER IF NOT EXISTS daily_make_buy_sort_keys_delete AFTER DELETE ON daily_make BEGIN
    UPDATE buy SET sort_motor_no = NULL WHERE doc_no = old.doc_no;
END;
