-- The motorcycles of one production day, in the order they were registered. The production
-- grid lays these 27 columns out by position.
SELECT d.make_date AS make_date, d.pro_code AS pro_code, p.Pro_Name AS Pro_Name,
       d.motor_No AS motor_No, d.Cover_No AS Cover_No, d.Color AS Color,
       c.color_code AS color_code, c.color_name AS color_name, d.design AS design,
       g.Design_Name AS Design_Name, d.Model AS Model, d.rahvar_code AS rahvar_code,
       d.Pelak AS Pelak, r.rahvar_name AS rahvar_name, d.note AS note,
       d.doc_no AS doc_no, d.Pelak_serial AS Pelak_serial, d.Fix_Date AS Fix_Date,
       d.Fish_No AS Fish_No, d.Fish AS Fish, d.Fish_Date AS Fish_Date, d.order_no AS order_no,
       d.Sailled AS Sailled, d.barname AS barname, d.Price AS Price, d.Price_Sabt AS Price_Sabt,
       CAST(d.doc_no AS INTEGER) AS doc
FROM daily_make d
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN color c ON c.rowid = (SELECT x.rowid FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1)
LEFT JOIN rahvar r ON r.rowid = (SELECT x.rowid FROM rahvar x WHERE x.rahvar_code = d.rahvar_code ORDER BY x.rowid LIMIT 1)
WHERE d.make_date = :Date
ORDER BY d.rowid;
