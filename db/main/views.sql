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
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN rahvar r ON r.rowid = (SELECT x.rowid FROM rahvar x WHERE x.rahvar_code = d.rahvar_code ORDER BY x.rowid LIMIT 1);
-- ==== end of production register views ====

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
