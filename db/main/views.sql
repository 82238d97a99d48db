-- Views of the main store: each comes with the subsystem that first reads it.

-- Sign-in: one row per numbered sub-menu of a menu group. The sign-in reads only the number of
-- rows of a group and applies the rights of sub-menus 1 to that number, so AllReports needs 8
-- (its highest sub-menu, allreports8); the other groups have no sub-menus.
CREATE VIEW Q_NumOfSubMnu AS
SELECT 'AllReports' AS mnuparentname, 1 AS mnusubnumber
UNION ALL SELECT 'AllReports', 2
UNION ALL SELECT 'AllReports', 3
UNION ALL SELECT 'AllReports', 4
UNION ALL SELECT 'AllReports', 5
UNION ALL SELECT 'AllReports', 6
UNION ALL SELECT 'AllReports', 7
UNION ALL SELECT 'AllReports', 8;

-- ==== Production register: Daily_Make_Date_V, Daily_Make_Date_Q (production entry) ====
-- One row per motorcycle. Each code joins the first row (lowest rowid) of its table that
-- carries it, so a code stored twice in a code table never doubles a motorcycle.
-- The first 27 columns are in the order of the production grid, which lays them out by
-- position; the columns after them are read by name only.
CREATE VIEW IF NOT EXISTS Daily_Make_Date_V AS
SELECT d.make_date AS make_date, d.pro_code AS pro_code, p.Pro_Name AS Pro_Name,
       d.motor_No AS motor_No, d.Cover_No AS Cover_No, d.Color AS Color,
       c.color_code AS color_code, c.color_name AS color_name, d.design AS design,
       g.Design_Name AS Design_Name, d.Model AS Model, d.rahvar_code AS rahvar_code,
       d.Pelak AS Pelak, r.rahvar_name AS rahvar_name, d.note AS note,
       d.doc_no AS doc_no, d.Pelak_serial AS Pelak_serial, d.Fix_Date AS Fix_Date,
       d.Fish_No AS Fish_No, d.Fish AS Fish, d.Fish_Date AS Fish_Date, d.order_no AS order_no,
       d.Sailled AS Sailled, d.barname AS barname, d.Price AS Price, d.Price_Sabt AS Price_Sabt,
       CAST(d.doc_no AS INTEGER) AS doc,
       o.kandid_code AS Kandid_code, k.Kandid_Name AS kandid_name, k.Address AS address,
       k.tel AS tel, k.RegNo AS RegNo, k.RegDate AS RegDate, k.PostCode AS PostCode,
       k.ec_code AS [K-R-Q], b.bar_date AS bar_date, s.officer AS Officer,
       p.tafsili AS tafsili, p.tip AS tip, p.nombering_code AS nombering_code, p.DocNo AS DocNo,
       p.capacity AS capacity, p.CylinderCapacity AS CylinderCapacity, p.FuelType AS FuelType,
       p.WNo AS WNo, p.mehvar AS Mehvar, p.karbari AS karbari, p.cilandr AS cilandr,
       d.bar_no2 AS bar_no2, d.bar_date2 AS bar_date2, d.marjoi AS marjoi, d.batel AS batel,
       d.darkhast AS darkhast, d.factor_no AS factor_no
FROM daily_make d
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN rahvar r ON r.rowid = (SELECT x.rowid FROM rahvar x WHERE x.rahvar_code = d.rahvar_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN serial s ON s.rowid = (SELECT x.rowid FROM serial x WHERE x.serial_Name = d.Pelak_serial ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN order_bar b ON b.rowid = (SELECT x.rowid FROM order_bar x WHERE x.order_no = d.order_no AND x.bar_no = d.barname ORDER BY x.rowid LIMIT 1);

-- The production reports and cards read this one by name; its first 21 columns are those of
-- the side store's query of the same name.
-- Each code joins its table cut to the first row (lowest rowid) of every code, the row a
-- sub-select per motorcycle found: the server hashes these joins once for the whole list, where
-- it ran the sub-selects again for each motorcycle.
CREATE VIEW IF NOT EXISTS Daily_Make_Date_Q AS
SELECT d.make_date AS make_date, d.pro_code AS pro_code, p.Pro_Name AS Pro_Name,
       d.motor_No AS motor_No, d.Cover_No AS Cover_No, d.Color AS Color,
       c.color_name AS color_name, d.design AS design, g.Design_Name AS Design_Name,
       d.Model AS Model, d.doc_no AS doc_no, d.rahvar_code AS rahvar_code,
       r.rahvar_name AS rahvar_name, d.note AS note, d.Sailled AS Sailled, d.Price AS Price,
       d.Price_Sabt AS Price_Sabt, d.order_no AS Order_No, d.barname AS barname,
       d.Pelak AS Pelak, d.Pelak_serial AS Pelak_serial,
       d.Fix_Date AS fix_date, p.nombering_code AS nombering_code, p.tip AS tip,
       p.cilandr AS cilandr
FROM daily_make d
LEFT JOIN (SELECT * FROM produce x WHERE NOT EXISTS (SELECT 1 FROM produce y WHERE y.pro_code = x.pro_code AND y.rowid < x.rowid)) p
       ON p.pro_code = d.pro_code
LEFT JOIN (SELECT * FROM color x WHERE NOT EXISTS (SELECT 1 FROM color y WHERE y.color_code = x.color_code AND y.rowid < x.rowid)) c
       ON c.color_code = d.Color
LEFT JOIN (SELECT * FROM design x WHERE NOT EXISTS (SELECT 1 FROM design y WHERE y.design_code = x.design_code AND y.rowid < x.rowid)) g
       ON g.design_code = d.design
LEFT JOIN (SELECT * FROM rahvar x WHERE NOT EXISTS (SELECT 1 FROM rahvar y WHERE y.rahvar_code = x.rahvar_code AND y.rowid < x.rowid)) r
       ON r.rahvar_code = d.rahvar_code;
-- ==== end of production register views ====

-- ==== Dealer orders: Sale_Permision_Q (order window), order_Permision_Q (release permit) ====
-- One row per permit line. The order window's grid lays out columns 4 to 11 by position
-- (amount, design code and name, product code and name, colour code and name, note); the
-- line's own codes are shown, so a line whose code has no master row still shows and copies
-- back. Row is the line's rowid.
CREATE VIEW IF NOT EXISTS Sale_Permision_Q AS
SELECT m.order_no AS order_no, m.rowid AS Row, o.order_date AS order_date, o.kandid_code AS kandid_code,
       m.amount AS amount, m.design AS design_code, g.Design_Name AS Design_Name,
       m.pro_code AS pro_code, p.Pro_Name AS Pro_Name, m.Color AS color_code, c.color_name AS color_name,
       m.note AS note, m.price_unit AS price_unit, m.price_unit_sabt AS price_unit_sabt,
       m.price_sum AS price_sum, m.price_sum_sabt AS price_sum_sabt
FROM majore2 m
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = m.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = m.Color ORDER BY x.rowid LIMIT 1);

-- One row per permit line of an order that has a header, with the header, the dealer and the
-- order's whole permitted quantity on every line.
CREATE VIEW IF NOT EXISTS order_Permision_Q AS
SELECT m.order_no AS order_no, o.order_date AS order_date, o.atf AS atf, o.kandid_code AS kandid_code,
       k.Kandid_Name AS kandid_name, o.city AS city, o.tel AS tel, o.Address AS address,
       (SELECT sum(x.amount) FROM majore2 x WHERE x.order_no = m.order_no) AS sumamount,
       m.amount AS amount, g.Design_Name AS design_name, p.Pro_Name AS pro_name, c.color_name AS color_name,
       m.note AS note, m.design AS design, m.pro_code AS pro_code, m.Color AS color
FROM majore2 m
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = m.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = m.Color ORDER BY x.rowid LIMIT 1);

-- What a motorcycle on an order sells for. Its permit line is the first line of its order and
-- product with its design and colour, else with its colour, else of any colour: a waybill may
-- carry a colour the permit does not list. Each price is the line's where the line holds one
-- (NULL and 0 hold none), else the one typed for the motorcycle in the order request grid.
CREATE VIEW IF NOT EXISTS motor_price_Q AS
SELECT t.motor_row AS motor_row, t.order_no AS order_no, t.doc_no AS doc_no, t.motor_no AS motor_no,
       t.line AS line, COALESCE(NULLIF(m.price_unit, 0), t.Price) AS price,
       COALESCE(NULLIF(m.price_unit_sabt, 0), t.Price_Sabt) AS price_sabt,
       CASE WHEN NULLIF(m.price_unit, 0) IS NULL THEN 0 ELSE 1 END AS line_priced
FROM (SELECT d.rowid AS motor_row, d.order_no AS order_no, d.doc_no AS doc_no, d.motor_No AS motor_no,
             d.Price AS Price, d.Price_Sabt AS Price_Sabt,
             COALESCE(
                 (SELECT x.rowid FROM majore2 x WHERE x.order_no = d.order_no AND x.pro_code = d.pro_code
                  AND x.Color = d.Color AND x.design = d.design ORDER BY x.rowid LIMIT 1),
                 (SELECT x.rowid FROM majore2 x WHERE x.order_no = d.order_no AND x.pro_code = d.pro_code
                  AND x.Color = d.Color ORDER BY x.rowid LIMIT 1),
                 (SELECT x.rowid FROM majore2 x WHERE x.order_no = d.order_no AND x.pro_code = d.pro_code
                  ORDER BY x.rowid LIMIT 1)) AS line
      FROM daily_make d WHERE d.order_no IS NOT NULL AND d.order_no <> '') t
LEFT JOIN majore2 m ON m.rowid = t.line;

-- The value of an order: each permit line at its amount and sale price, and each motorcycle of
-- the order that no line holding a sale price covers at its own price (motor_price_Q). One row
-- per order number that has lines or motorcycles: the first line of the number, else its first
-- motorcycle. The rows are picked without grouping, so a look-up of one order reads its own rows.
CREATE VIEW IF NOT EXISTS order_value_Q AS
SELECT o.order_no AS order_no,
       coalesce((SELECT sum(coalesce(m.amount, 0) * coalesce(m.price_unit, 0)) FROM majore2 m
                 WHERE m.order_no = o.order_no), 0)
       + coalesce((SELECT sum(coalesce(p.price, 0)) FROM motor_price_Q p
                   WHERE p.order_no = o.order_no AND p.line_priced = 0), 0) AS price
FROM majore2 o
WHERE o.rowid = (SELECT min(x.rowid) FROM majore2 x WHERE x.order_no = o.order_no)
UNION ALL
SELECT o.order_no,
       coalesce((SELECT sum(coalesce(p.price, 0)) FROM motor_price_Q p WHERE p.order_no = o.order_no), 0)
FROM daily_make o
WHERE o.order_no IS NOT NULL AND o.order_no <> ''
  AND NOT EXISTS (SELECT 1 FROM majore2 x WHERE x.order_no = o.order_no)
  AND o.rowid = (SELECT min(x.rowid) FROM daily_make x WHERE x.order_no = o.order_no);
-- ==== end of dealer order views ====

-- ==== Worksheets: Daily_Make_Q, Daily_Make2_Q, buy_daily_Q ====
-- One row per motorcycle of the register, with its buyer's paperwork flags (0 where it has no
-- buyer yet). Each name is the first row (lowest rowid) of its table that carries the code: the
-- register's sort keys (tables.sql) hold those names and flags, kept by triggers, so a sort on
-- them reads an index. The waybill date is looked up in the select list, only for the rows
-- returned.
CREATE VIEW IF NOT EXISTS Daily_Make_Q AS
SELECT d.pro_code AS pro_code, d.sort_pro_name AS pro_name,
       d.motor_No AS motor_no, d.Cover_No AS cover_no, d.sort_color_name AS color_name,
       d.sort_design_name AS design_name, d.doc_no AS doc_no, d.order_no AS order_no, d.barname AS barname,
       d.sort_kandid_name AS kandid_name, d.Pelak AS pelak, d.Pelak_serial AS pelak_serial,
       d.sort_completed_sanad AS completed_sanad, d.sort_completed_sanad_empty AS completed_sanad_empty,
       d.sort_sodor_kart AS sodor_kart, d.sort_kart_kandid AS kart_kandid, d.sort_bime_kandid AS bime_kandid,
       d.sort_kart_oil AS kart_oil, d.make_date AS make_date, d.sort_kandid_code AS kandid_code,
       (SELECT b.bar_date FROM order_bar b WHERE b.order_no = d.order_no AND b.bar_no = d.barname ORDER BY b.rowid LIMIT 1) AS bar_date
FROM daily_make d;

-- The second worksheet's view: the same motorcycles, its eleven filtered columns first.
CREATE VIEW IF NOT EXISTS Daily_Make2_Q AS
SELECT pro_name, motor_no, cover_no, color_name, design_name, doc_no, order_no, barname, kandid_name,
       pelak, pelak_serial, completed_sanad, completed_sanad_empty, sodor_kart, kart_kandid,
       bime_kandid, kart_oil, make_date, pro_code
FROM Daily_Make_Q;

-- The order worksheet's view: the rows and columns it reads of Daily_Make_Date_V, the names and
-- the dealer code from the register's sort keys, so its count and its sorts never join the code
-- tables.
CREATE VIEW IF NOT EXISTS Daily_Make_Order_V AS
SELECT d.Pelak_serial AS Pelak_serial, d.Pelak AS Pelak, d.sort_kandid_code AS Kandid_code,
       d.order_no AS order_no, d.Price_Sabt AS Price_Sabt, d.Price AS Price, d.Sailled AS Sailled,
       d.doc_no AS doc_no, d.Model AS Model, d.design AS design, d.Cover_No AS Cover_No, d.motor_No AS motor_No,
       d.sort_pro_name AS Pro_Name, d.sort_color_name AS color_name
FROM daily_make d;

-- The buyer worksheet reads buy_daily_Q (guarantee, insurance and invoice views).

-- The values a name key of the register can hold: a LIKE on the key is tried on these few names
-- first, and the rows of the names it matches are read from the key's index (a broad filter on a
-- product's name reads a quarter of the register, not all of it).
CREATE VIEW IF NOT EXISTS daily_make_values_sort_pro_name AS SELECT Pro_Name AS v FROM produce;
CREATE VIEW IF NOT EXISTS daily_make_values_sort_color_name AS SELECT color_name AS v FROM color;
CREATE VIEW IF NOT EXISTS daily_make_values_sort_design_name AS SELECT Design_Name AS v FROM design;
CREATE VIEW IF NOT EXISTS daily_make_values_sort_kandid_name AS SELECT Kandid_Name AS v FROM kandid;
-- ==== end of worksheet views ====

-- ==== Guarantee, insurance and invoices: Kandid_Q, Garanti2_Q, buy_daily_Q, factor_spc_Q ====
-- One row per motorcycle with the dealer of the order it went out on (none while unsold).
CREATE VIEW IF NOT EXISTS Kandid_Q AS
SELECT d.Pelak AS Pelak, d.Pelak_serial AS Pelak_Serial, d.motor_No AS motor_No, d.Cover_No AS Cover_No,
       d.doc_no AS doc_No, k.Kandid_Name AS Kandid_Name, o.kandid_code AS kandid_code, d.order_no AS order_no
FROM daily_make d
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1);

-- One row per guarantee row; its motorcycle is found by the row's own key, engine and frame.
CREATE VIEW IF NOT EXISTS Garanti2_Q AS
SELECT g.Pelak AS Pelak, g.motor_no AS Motor_No, g.cover_no AS Cover_No, k.Kandid_Name AS Kandid_Name,
       g.Garanty AS Garanty, g.Date AS Date, g.sharp_card AS sharp_card, g.sharp_Date AS sharp_date,
       o.kandid_code AS kandid_code, k.market AS market, d.barname AS barname, g.Pelak_Serial AS pelak_serial,
       g.doc_no AS doc_no
FROM garanty g
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.motor_No = g.motor_no AND x.Cover_No = g.cover_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1);

-- One row per buyer with the motorcycle (the first register row of its document) and the
-- dealer code of its order, read from the buyer's sort keys (tables.sql): a count, a filter and a
-- sort read buy alone. The columns after Buy_Tel are the buyer worksheet's.
CREATE VIEW IF NOT EXISTS buy_daily_Q AS
SELECT b.doc_no AS doc_no, b.Buy_Name AS Buy_Name, b.sort_kandid_code AS kandid_code,
       b.sort_motor_no AS motor_No, b.sort_cover_no AS Cover_No, b.sort_pelak AS Pelak, b.sort_order_no AS order_no,
       b.Buy_Address AS Buy_Address, b.Buy_Tel AS Buy_Tel, b.sort_pelak_serial AS pelak_serial,
       b.Buy_Sodor AS buy_sodor, b.Buy_Reg_Date AS buy_reg_date, b.Buy_ID_No AS buy_id_no, b.Buy_Father AS buy_father
FROM buy b;

-- The invoice line of every motorcycle on an order: its buyer, and its registered price
-- (motor_price_Q).
CREATE VIEW IF NOT EXISTS factor_spc_Q AS
SELECT d.order_no AS order_no, d.doc_no AS doc_no, b.Buy_Name AS buy_name, b.Buy_Address AS buy_address,
       b.Buy_Tel AS buy_tel, d.pro_code AS pro_code, c.color_name AS color_name, p.Pro_Name AS [Desc],
       v.price_sabt AS price_unit_sabt, d.motor_No AS motor_no
FROM daily_make d
JOIN motor_price_Q v ON v.motor_row = d.rowid
LEFT JOIN buy b ON b.rowid = (SELECT x.rowid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
WHERE d.order_no IS NOT NULL AND d.order_no <> '';
-- ==== end of guarantee, insurance and invoice views ====

-- ==== Management reports: buyer lists, letters, orders against deliveries ====
-- One row per permit line (order, product, design, colour) with what has been delivered on it:
-- the motorcycles of that order, product, design and colour that went out (Sailled). The
-- delivered quantity is the tenth column: a report reads it by position.
CREATE VIEW IF NOT EXISTS amar_order_tahvil_Q AS
SELECT o.order_date AS order_date, m.order_no AS order_no, o.kandid_code AS kandid_code,
       k.Kandid_Name AS kandid_name, m.pro_code AS pro_code, p.Pro_Name AS pro_name,
       g.Design_Name AS design_name, m.Color AS color_code, c.color_name AS color_name,
       (SELECT COUNT(*) FROM daily_make d WHERE d.order_no = m.order_no AND d.pro_code = m.pro_code
               AND d.design = m.design AND d.Color = m.Color AND d.Sailled = 1) AS amount_sned,
       m.amount AS Amount, m.design AS design,
       m.amount - (SELECT COUNT(*) FROM daily_make d WHERE d.order_no = m.order_no AND d.pro_code = m.pro_code
                   AND d.design = m.design AND d.Color = m.Color AND d.Sailled = 1) AS remain
FROM majore2 m
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = m.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = m.Color ORDER BY x.rowid LIMIT 1);

-- One row per buyer with the particulars of the motorcycle bought.
CREATE VIEW IF NOT EXISTS buy_Q AS
SELECT d.make_date AS make_date, d.pro_code AS pro_code, b.doc_no AS doc_no, d.Cover_No AS cover_no,
       d.motor_No AS motor_no, d.Model AS model, c.color_name AS color_Name, d.Pelak AS Pelak,
       d.Pelak_serial AS Pelak_serial, b.Buy_Name AS buy_name, b.Buy_ID_No AS buy_id_no,
       b.Buy_Father AS buy_father, b.Buy_National_Code AS buy_national_code, b.Buy_Pro_Code AS buy_pro_code,
       b.Buy_Address AS buy_address,
       -- the rest of the buyer's particulars, for the buyer sheets and the sale document
       b.Buy_Reg_Date AS buy_reg_date, b.Buy_Sodor AS buy_sodor, b.Buy_Job AS buy_job, b.Buy_Tel AS buy_tel,
       b.CellPhone AS CellPhone, b.BirthPlace AS BirthPlace, b.SodorDate AS SodorDate
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1);

-- One row per buyer with the plate region (series) of the motorcycle, its product and dealer.
CREATE VIEW IF NOT EXISTS Detail_Buy_Q AS
SELECT d.Pelak_serial AS Pelak_serial, s.city_name AS serial_name, d.Fix_Date AS fix_date, d.Pelak AS Pelak,
       b.Buy_Name AS Buy_Name, b.Buy_Father AS Buy_Father, b.Buy_Sodor AS Buy_Sodor, b.Buy_ID_No AS Buy_Id_No,
       b.Buy_National_Code AS Buy_National_code, b.Buy_Tel AS Buy_Tel, b.Buy_Pro_Code AS Buy_Pro_Code,
       b.Buy_Address AS Buy_Address, d.pro_code AS Pro_Code, p.Pro_Name AS Pro_Name, c.color_name AS Color_Name,
       k.Kandid_Name AS Kandid_Name, b.doc_no AS doc_no, d.Cover_No AS cover_no
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN serial s ON s.rowid = (SELECT x.rowid FROM serial x WHERE x.serial_Name = d.Pelak_serial ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1);

-- One row per motorcycle sent to a dealer, with its buyer: "0  0" where no buyer is registered.
CREATE VIEW IF NOT EXISTS Sanad_Buy_Q AS
SELECT d.doc_no AS doc_No, o.kandid_code AS kandid_code, COALESCE(b.Buy_Name, '0  0') AS buy_Name,
       b.Buy_Father AS Buy_Father, b.Buy_National_Code AS Buy_National_Code, b.Buy_ID_No AS Buy_ID_No,
       b.Buy_Reg_Date AS Buy_Reg_Date, b.Buy_Sodor AS Buy_Sodor, b.Buy_Tel AS Buy_Tel
FROM daily_make d
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN buy b ON b.rowid = (SELECT x.rowid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1);

-- One row per motorcycle card received (garanty.recive_card), with its dealer and buyer: the
-- cards the office passes on to the dealers, by the date they came in.
CREATE VIEW IF NOT EXISTS Sanad_trans_Q AS
SELECT g.doc_no AS Doc_No, g.recive_Date AS recive_date, o.kandid_code AS kandid_code, k.Kandid_Name AS kandid_name,
       k.market AS market, b.Buy_Name AS buy_Name, b.Buy_Father AS Buy_Father, b.Buy_ID_No AS Buy_ID_No,
       g.motor_no AS motor_no, g.cover_no AS cover_no, g.Pelak AS pelak, g.Pelak_Serial AS pelak_serial
FROM garanty g
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.motor_No = g.motor_no AND x.Cover_No = g.cover_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN buy b ON b.rowid = (SELECT x.rowid FROM buy x WHERE x.doc_no = g.doc_no ORDER BY x.rowid LIMIT 1)
WHERE g.recive_card = 1;

-- Every buyer row with the motorcycle, its waybill and its dealer.
CREATE VIEW IF NOT EXISTS Sanad_trans2_full_Q AS
SELECT b.doc_no AS doc_No, k.Kandid_Name AS kandid_name, b.Buy_Name AS buy_Name, b.Buy_Father AS Buy_Father,
       b.Buy_ID_No AS Buy_ID_No, b.Buy_Reg_Date AS Buy_reg_date, b.Buy_Sodor AS Buy_sodor, b.Buy_Address AS Buy_address,
       c.color_name AS color_name, d.barname AS barname, d.motor_No AS motor_no, d.Cover_No AS cover_no,
       d.Pelak AS pelak, d.Pelak_serial AS pelak_serial, b.completed_sanad AS completed_sanad
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1);

-- The buyer rows whose ownership document has been sent (buy.completed_sanad).
CREATE VIEW IF NOT EXISTS Sanad_trans2_Q AS
SELECT * FROM Sanad_trans2_full_Q WHERE completed_sanad = 1;
-- ==== end of management report views ====

-- ==== dispatch ====
-- One row per motorcycle on a waybill (its order and waybill number set, not a return's "0"),
-- with its waybill, order and dealer; the waybill window lists and counts an order's rows here.
-- The columns after make_date are the waybill print's and the dispatch reports': the dealer's
-- particulars, the transport, papers, freight, notes and the seventeen accessory pairs.
CREATE VIEW IF NOT EXISTS barnameh_Q AS
SELECT d.order_no AS order_no, d.barname AS bar_no, b.bar_date AS bar_date,
       d.bar_no2 AS bar_no2, d.bar_date2 AS bar_date2, b.driver_name AS driver_name,
       o.order_date AS order_date, o.kandid_code AS kandid_code, k.Kandid_Name AS kandid_name,
       d.doc_no AS doc_no, d.motor_No AS motor_No, d.Cover_No AS Cover_No,
       d.Pelak AS pelak, d.Pelak_serial AS Pelak_serial, d.pro_code AS pro_code,
       p.Pro_Name AS Pro_Name, d.Color AS Color, c.color_name AS color_name,
       d.design AS design, d.Model AS Model, d.make_date AS make_date,
       k.market AS Market, o.city AS City, k.tel AS Tel, k.Address AS Address,
       b.trans_type AS Trans_Type, b.trans_no AS Trans_no, p.tip AS tip_rahvar,
       (SELECT x.Design_Name FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1) AS design_name,
       b.kart AS kart, b.sanad AS sanad, b.bime AS bime, b.garanti AS garanti, b.k_haml AS k_haml, b.note AS note,
       b.yadaki1 AS yadaki1, b.yadaki_amount1 AS yadaki_amount1,
       b.yadaki2 AS yadaki2, b.yadaki_amount2 AS yadaki_amount2,
       b.yadaki3 AS yadaki3, b.yadaki_amount3 AS yadaki_amount3,
       b.yadaki4 AS yadaki4, b.yadaki_amount4 AS yadaki_amount4,
       b.yadaki5 AS yadaki5, b.yadaki_amount5 AS yadaki_amount5,
       b.yadaki6 AS yadaki6, b.yadaki_amount6 AS yadaki_amount6,
       b.yadaki7 AS yadaki7, b.yadaki_amount7 AS yadaki_amount7,
       b.yadaki8 AS yadaki8, b.yadaki_amount8 AS yadaki_amount8,
       b.yadaki9 AS yadaki9, b.yadaki_amount9 AS yadaki_amount9,
       b.yadaki10 AS yadaki10, b.yadaki_amount10 AS yadaki_amount10,
       b.yadaki11 AS yadaki11, b.yadaki_amount11 AS yadaki_amount11,
       b.yadaki12 AS yadaki12, b.yadaki_amount12 AS yadaki_amount12,
       b.yadaki13 AS yadaki13, b.yadaki_amount13 AS yadaki_amount13,
       b.yadaki14 AS yadaki14, b.yadaki_amount14 AS yadaki_amount14,
       b.yadaki15 AS yadaki15, b.yadaki_amount15 AS yadaki_amount15,
       b.yadaki16 AS yadaki16, b.yadaki_amount16 AS yadaki_amount16,
       b.yadaki17 AS yadaki17, b.yadaki_amount17 AS yadaki_amount17
FROM daily_make d
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN order_bar b ON b.rowid = (SELECT x.rowid FROM order_bar x WHERE x.order_no = d.order_no AND x.bar_no = d.barname ORDER BY x.rowid LIMIT 1)
WHERE ifnull(d.order_no, '') <> '' AND ifnull(d.barname, '') <> ''
  AND NOT (d.order_no = '0' AND d.barname = '0');

-- ==== buyers ====
-- One row per registered buyer with the motorcycle it bought; the buyer window offers its
-- document numbers.
CREATE VIEW IF NOT EXISTS Buy_Sabt_Q AS
SELECT b.doc_no AS Doc_No, b.Buy_Name AS Buy_Name, b.Buy_Father AS Buy_Father,
       b.Buy_National_Code AS Buy_National_Code, d.motor_No AS motor_No, d.Cover_No AS Cover_No,
       d.Pelak AS Pelak, d.Pelak_serial AS Pelak_serial, d.order_no AS order_no, o.kandid_code AS kandid_code
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1);
-- ==== Management reports ====
-- Produced, delivered to dealers and left, per product, design and colour, over the whole register.
CREATE VIEW IF NOT EXISTS sum_tolid_tahvil_Q AS
SELECT t.pro_code AS pro_code, p.Pro_Name AS pro_name, g.Design_Name AS design_name,
       c.color_name AS color_name, t.sum_tolid AS sum_tolid, t.sum_tahvil AS sum_tahvil,
       t.sum_tolid - t.sum_tahvil AS remain
FROM (SELECT d.pro_code AS pro_code, d.design AS design, d.Color AS Color, COUNT(*) AS sum_tolid,
             SUM(CASE WHEN d.Sailled = 1 THEN 1 ELSE 0 END) AS sum_tahvil
      FROM daily_make d GROUP BY d.pro_code, d.design, d.Color) t
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = t.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = t.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = t.Color ORDER BY x.rowid LIMIT 1);

-- One row per motorcycle delivered on an order within the bounds stored in Filter (dealer,
-- order, order date), with its sale price (motor_price_Q).
CREATE VIEW IF NOT EXISTS order_sailed_Q AS
SELECT o.kandid_code AS kandid_code,
       (SELECT k.Kandid_Name FROM kandid k WHERE k.kandid_code = o.kandid_code ORDER BY k.rowid LIMIT 1) AS kandid_name,
       d.order_no AS order_no, o.order_date AS order_date, d.pro_code AS pro_code,
       (SELECT x.Design_Name FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1) AS design_name,
       (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1) AS pro_name,
       d.Model AS model,
       (SELECT x.color_name FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1) AS color_name,
       d.motor_No AS motor_no, d.Cover_No AS cover_no, d.Pelak AS pelak,
       v.price AS price
FROM daily_make d
JOIN motor_price_Q v ON v.motor_row = d.rowid
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1)
JOIN Filter f ON f.rowid = (SELECT rowid FROM Filter ORDER BY rowid LIMIT 1)
WHERE d.Sailled = 1
  AND o.kandid_code >= f.kandid1 AND o.kandid_code <= f.kandid2
  AND d.order_no >= f.order1 AND d.order_no <= f.order2
  AND o.order_date >= f.date1 AND o.order_date <= f.date2;

-- One row per order within the Filter bounds, with its value and payments.
CREATE VIEW IF NOT EXISTS sum_sail_payment_Q AS
SELECT o.kandid_code AS kandid_code,
       (SELECT k.Kandid_Name FROM kandid k WHERE k.kandid_code = o.kandid_code ORDER BY k.rowid LIMIT 1) AS kandid_name,
       o.order_no AS order_no, o.order_date AS order_date, ifnull(v.price, 0) AS price,
       ifnull((SELECT SUM(p.Price_Payment) FROM payment p WHERE p.order_no = o.order_no), 0) AS payment_,
       ifnull(v.price, 0) - ifnull((SELECT SUM(p.Price_Payment) FROM payment p WHERE p.order_no = o.order_no), 0) AS remain
FROM orderr o
LEFT JOIN order_value_Q v ON v.order_no = o.order_no
JOIN Filter f ON f.rowid = (SELECT rowid FROM Filter ORDER BY rowid LIMIT 1)
WHERE o.kandid_code >= f.kandid1 AND o.kandid_code <= f.kandid2
  AND o.order_no >= f.order1 AND o.order_no <= f.order2
  AND o.order_date >= f.date1 AND o.order_date <= f.date2;

-- One row per payment against an order within the Filter bounds, with the order's value and balance.
CREATE VIEW IF NOT EXISTS sail_payment_Q AS
SELECT s.kandid_code AS kandid_code, s.kandid_name AS kandid_name, s.order_no AS order_no,
       s.order_date AS order_date, s.price AS price, p.Pay_Type AS pay_type, p.Price_Payment AS price_payment,
       p.Pay_No AS pay_no, p.SarResid AS sarresid, p.note AS note, s.remain AS remain
FROM payment p JOIN sum_sail_payment_Q s ON s.order_no = p.order_no;

-- One row per plated motorcycle: its plate, installation date and the city of its plate series.
CREATE VIEW IF NOT EXISTS fix_date_Q AS
SELECT d.Fix_Date AS fix_date,
       (SELECT s.city_name FROM serial s WHERE s.serial_Name = d.Pelak_serial ORDER BY s.rowid LIMIT 1) AS city_name,
       d.Pelak AS pelak, d.Pelak_serial AS pelak_serial, d.motor_No AS motor_no, d.Cover_No AS cover_no,
       (SELECT x.color_name FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1) AS color_name,
       (SELECT k.Kandid_Name FROM kandid k
        WHERE k.kandid_code = (SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1)
        ORDER BY k.rowid LIMIT 1) AS kandid_name
FROM daily_make d
WHERE d.Pelak IS NOT NULL AND d.Pelak <> '';


-- One row per dealer with orders in the Filter bounds: orders, ordered quantity, value, payments, balance.
CREATE VIEW IF NOT EXISTS summery_kandid_Q AS
SELECT s.kandid_code AS kandid_code, MIN(s.kandid_name) AS kandid_name, COUNT(*) AS countoforder,
       ifnull(SUM((SELECT SUM(m.amount) FROM majore2 m WHERE m.order_no = s.order_no)), 0) AS sumofamount,
       SUM(s.price) AS price, SUM(s.payment_) AS payment_, SUM(s.remain) AS remain
FROM sum_sail_payment_Q s
GROUP BY s.kandid_code;

-- One row per waybill, with the dealer of its order.
CREATE VIEW IF NOT EXISTS order_bar_Q AS
SELECT (SELECT o.kandid_code FROM orderr o WHERE o.order_no = b.order_no ORDER BY o.rowid LIMIT 1) AS kandid_code,
       b.order_no AS order_no, b.bar_no AS bar_no, b.bar_date AS bar_date, b.driver_name AS driver_name,
       b.trans_type AS trans_type, b.trans_no AS trans_no
FROM order_bar b;

-- One row per dealer within the Filter dealer bounds, with its particulars and counts: orders,
-- waybills, ordered quantity, motorcycles delivered, and moves away from it.
CREATE VIEW IF NOT EXISTS summery_Q AS
SELECT k.kandid_code AS kandid_code, k.Kandid_Name AS kandid_name, k.Address AS address, k.tel AS tel, k.fax AS fax,
       k.market AS market,
       (SELECT COUNT(*) FROM orderr o WHERE o.kandid_code = k.kandid_code) AS countoforder,
       (SELECT COUNT(*) FROM order_bar b JOIN orderr o ON o.order_no = b.order_no WHERE o.kandid_code = k.kandid_code) AS countofbar_no,
       ifnull((SELECT SUM(m.amount) FROM majore2 m JOIN orderr o ON o.order_no = m.order_no WHERE o.kandid_code = k.kandid_code), 0) AS sumofamount,
       (SELECT COUNT(*) FROM daily_make d JOIN orderr o ON o.order_no = d.order_no
        WHERE o.kandid_code = k.kandid_code AND d.Sailled = 1) AS count_order_detail,
       (SELECT COUNT(*) FROM fidback f WHERE f.kandid_code1 = k.kandid_code) AS count_fidback
FROM kandid k
JOIN Filter f ON f.rowid = (SELECT rowid FROM Filter ORDER BY rowid LIMIT 1)
WHERE k.kandid_code >= f.kandid1 AND k.kandid_code <= f.kandid2;

-- One row per transfer or return: the dealer, order and waybill the motorcycle left, the
-- motorcycle, and the order and waybill it moved with (numbers as numbers where they are digits).
CREATE VIEW IF NOT EXISTS transmit_Q AS
SELECT f.kandid_code1 AS kandid_code1,
       (SELECT k.Kandid_Name FROM kandid k WHERE k.kandid_code = f.kandid_code1 ORDER BY k.rowid LIMIT 1) AS kandid_name1,
       f.order_no1 AS order_no1, f.bar_no1 AS bar_no1, f.motor_no AS motor_no, f.date AS date,
       (SELECT p.Pro_Name FROM daily_make d JOIN produce p ON p.pro_code = d.pro_code WHERE d.motor_No = f.motor_no
        ORDER BY d.rowid, p.rowid LIMIT 1) AS pro_name,
       (SELECT d.Pelak FROM daily_make d WHERE d.motor_No = f.motor_no ORDER BY d.rowid LIMIT 1) AS pelak,
       (SELECT d.Pelak_serial FROM daily_make d WHERE d.motor_No = f.motor_no ORDER BY d.rowid LIMIT 1) AS pelak_serial,
       CASE WHEN f.order_no2 GLOB '[0-9]*' AND f.order_no2 NOT GLOB '*[^0-9]*' THEN CAST(f.order_no2 AS INTEGER)
            ELSE f.order_no2 END AS order_no2,
       CASE WHEN f.bar_no2 GLOB '[0-9]*' AND f.bar_no2 NOT GLOB '*[^0-9]*' THEN CAST(f.bar_no2 AS INTEGER)
            ELSE f.bar_no2 END AS bar_no2
FROM fidback f;
