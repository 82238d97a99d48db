-- Views of the side store (created as TEMP views when the side connection opens): each comes with the subsystem that first reads it.

-- Menu rights with their catalogue data, in the column order the rights editor's grids
-- address by position: username, mnusubname, mnuindex, caption, show_hide, mnuparentname,
-- mnuparentindex. One row per user_access row that has its item in menulist.
CREATE VIEW Q_UserAccess AS
SELECT u.username, u.mnusubname, u.mnuindex, m.mnucaption, u.show_hide, m.mnuparentname, m.mnuparentindex
FROM user_access AS u
INNER JOIN menulist AS m ON m.mnusubname = u.mnusubname AND m.mnuindex = u.mnuindex;

-- ==== Production register: Daily_Make_Date_Q (order request and older order grids) ====
-- One row per motorcycle, 21 columns in the order both grids lay out by position. Sailled,
-- Price and Price_Sabt come straight from daily_make so a grid can write them back.
CREATE VIEW IF NOT EXISTS Daily_Make_Date_Q AS
SELECT d.make_date AS make_date, d.pro_code AS pro_code, p.Pro_Name AS Pro_Name,
       d.motor_No AS motor_No, d.Cover_No AS Cover_No, d.Color AS Color,
       c.color_name AS color_name, d.design AS design, g.Design_Name AS Design_Name,
       d.Model AS Model, d.doc_no AS doc_no, d.rahvar_code AS rahvar_code,
       r.rahvar_name AS rahvar_name, d.note AS note, d.Sailled AS Sailled, d.Price AS Price,
       d.Price_Sabt AS Price_Sabt, d.order_no AS Order_No, d.barname AS barname,
       d.Pelak AS Pelak, d.Pelak_serial AS Pelak_serial
FROM daily_make d
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN rahvar r ON r.rowid = (SELECT x.rowid FROM rahvar x WHERE x.rahvar_code = d.rahvar_code ORDER BY x.rowid LIMIT 1);
-- ==== end of production register views ====

-- ==== Dealer orders: Sale_Permision_Q (unsold-permit list), the four totals queries (payments) ====
-- One row per permit line, nine columns in the order the list's grid lays out by position, then
-- the line's product and colour codes, by which (with the order number, design and amount) a
-- change or delete through the list finds its majore2 line. A line is sold (Sailled 1) once
-- the motorcycles of its order, product, design and colour in the register reach its amount.
CREATE VIEW IF NOT EXISTS Sale_Permision_Q AS
SELECT m.order_no AS Order_No, o.order_date AS Order_Date, k.Kandid_Name AS Kandid_Name, m.amount AS Amount,
       m.design AS Design, p.Pro_Name AS Pro_Name, c.color_name AS Color_Name, m.note AS Note,
       CASE WHEN (SELECT count(*) FROM daily_make d WHERE d.order_no = m.order_no AND d.pro_code = m.pro_code
                  AND d.Color = m.Color AND d.design = m.design) >= coalesce(m.amount, 0) THEN 1 ELSE 0 END AS Sailled,
       m.pro_code AS pro_code, m.Color AS Color
FROM majore2 m
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = m.Color ORDER BY x.rowid LIMIT 1);

-- The value of an order is the main store's order_value_Q.
CREATE VIEW IF NOT EXISTS Sum_Price_Order_Q AS
SELECT v.order_no AS Order_No, v.price AS Price FROM order_value_Q v;

CREATE VIEW IF NOT EXISTS Sum_Payment_Order_Q AS
SELECT p.order_no AS Order_No, sum(coalesce(p.Price_Payment, 0)) AS Price_Payment
FROM payment p GROUP BY p.order_no;

-- A dealer's orders through the first header of each order number: one row per dealer code
-- the headers hold, picked without grouping so a look-up of one dealer reads its own orders.
CREATE VIEW IF NOT EXISTS Sum_Price_Kandid_Q AS
SELECT k.kandid_code AS Kandid_Code,
       coalesce((SELECT sum((SELECT v.price FROM order_value_Q v WHERE v.order_no = o.order_no)) FROM orderr o
                 WHERE o.kandid_code = k.kandid_code
                   AND o.rowid = (SELECT min(x.rowid) FROM orderr x WHERE x.order_no = o.order_no)), 0) AS Price
FROM orderr k
WHERE k.rowid = (SELECT min(x.rowid) FROM orderr x WHERE x.kandid_code = k.kandid_code);

CREATE VIEW IF NOT EXISTS Sum_Payment_Kandid_Q AS
SELECT o.kandid_code AS Kandid_Code, sum(coalesce(p.Price_Payment, 0)) AS Price_Payment
FROM payment p
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = p.order_no ORDER BY x.rowid LIMIT 1)
GROUP BY o.kandid_code;
-- ==== end of dealer order views ====

-- ==== Guarantee, insurance and invoices: buy_order_Q (invoice window) ====
-- One row per motorcycle on an order, with its buyer and invoice state; a NULL print flag is
-- "not printed". Updatable: print, factor_no and factor_date go to the motorcycle's row.
CREATE VIEW IF NOT EXISTS buy_order_Q AS
SELECT d.order_no AS order_no, b.Buy_Name AS buy_name, d.motor_No AS motor_no, d.doc_no AS doc_no,
       COALESCE(d.print, 0) AS print, d.factor_no AS factor_no, d.factor_date AS factor_date
FROM daily_make d
LEFT JOIN buy b ON b.rowid = (SELECT x.rowid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1)
WHERE d.order_no IS NOT NULL AND d.order_no <> '';

CREATE TEMP TRIGGER IF NOT EXISTS buy_order_Q_update INSTEAD OF UPDATE ON buy_order_Q
BEGIN UPDATE daily_make SET print = NEW.print, factor_no = NEW.factor_no, factor_date = NEW.factor_date WHERE doc_no IS OLD.doc_no AND motor_No IS OLD.motor_no; END;
-- ==== end of invoice window views ====
