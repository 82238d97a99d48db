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
