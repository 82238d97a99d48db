-- Tables of the main store.
-- Codes and numbers that users type are TEXT COLLATE NOCASE so leading zeros survive and
-- look-ups ignore case. Persian dates are TEXT (yyyy/mm/dd, compared as text).
-- Money is INTEGER rials. Flags are INTEGER 0/1 and start at 0 as Yes/No fields do.
-- No key is declared unique: the windows look a key up before every write and stored data
-- may hold duplicates, which some reports list. Every table keeps its implicit rowid.

-- Production register: one row per produced motorcycle (key in practice: doc_no).
-- Column order matters: transfer files copy rows column by column.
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
    factor_date  TEXT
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

-- Retail buyer of one motorcycle and the paperwork steps of the sale (key doc_no).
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
    CellPhone                  TEXT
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
CREATE INDEX IF NOT EXISTS daily_make_order_no ON daily_make (order_no, barname);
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

-- The plate window's list of documents without a plate, read in order from this index alone.
-- The expression is written as the list's query writes it: SQLite matches it letter for letter.
CREATE INDEX IF NOT EXISTS daily_make_without_plate ON daily_make (Pelak, cast(doc_no as integer) COLLATE NOCASE, doc_no);
