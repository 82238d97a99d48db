-- Views of the main store that the server cannot take as db/main/views.sql writes them; the
-- file's view of the same name is left out, and these are made after its views.

-- transmit_Q: a column of the server holds one type, so the numbers made of digits stay texts,
-- written as the files' store prints them (no leading zeros).
CREATE VIEW transmit_Q AS
SELECT f.kandid_code1 AS kandid_code1,
       (SELECT k.Kandid_Name FROM kandid k WHERE k.kandid_code = f.kandid_code1 ORDER BY k.rowid LIMIT 1) AS kandid_name1,
       f.order_no1 AS order_no1, f.bar_no1 AS bar_no1, f.motor_no AS motor_no, f.date AS date,
       (SELECT p.Pro_Name FROM daily_make d JOIN produce p ON p.pro_code = d.pro_code WHERE d.motor_No = f.motor_no
        ORDER BY d.rowid, p.rowid LIMIT 1) AS pro_name,
       (SELECT d.Pelak FROM daily_make d WHERE d.motor_No = f.motor_no ORDER BY d.rowid LIMIT 1) AS pelak,
       (SELECT d.Pelak_serial FROM daily_make d WHERE d.motor_No = f.motor_no ORDER BY d.rowid LIMIT 1) AS pelak_serial,
       CASE WHEN f.order_no2 GLOB '[0-9]*' AND f.order_no2 NOT GLOB '*[^0-9]*' THEN CAST(CAST(f.order_no2 AS numeric) AS text)
            ELSE CAST(f.order_no2 AS text) END AS order_no2,
       CASE WHEN f.bar_no2 GLOB '[0-9]*' AND f.bar_no2 NOT GLOB '*[^0-9]*' THEN CAST(CAST(f.bar_no2 AS numeric) AS text)
            ELSE CAST(f.bar_no2 AS text) END AS bar_no2
FROM fidback f;

-- buy_daily_Q: a value of a subquery keeps its citext type here, so no collation is named.
CREATE VIEW buy_daily_Q AS
SELECT b.doc_no AS doc_no, b.Buy_Name AS Buy_Name,
       (SELECT x.sort_kandid_code FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS kandid_code,
       (SELECT x.motor_No FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS motor_No,
       (SELECT x.Cover_No FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS Cover_No,
       (SELECT x.Pelak FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS Pelak,
       (SELECT x.order_no FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS order_no,
       b.Buy_Address AS Buy_Address, b.Buy_Tel AS Buy_Tel,
       (SELECT x.Pelak_serial FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1) AS pelak_serial,
       b.Buy_Sodor AS buy_sodor, b.Buy_Reg_Date AS buy_reg_date, b.Buy_ID_No AS buy_id_no, b.Buy_Father AS buy_father
FROM buy b;
