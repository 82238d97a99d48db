-- Motorcycles produced in a period (production date between the two date texts), per product
-- and design: how many, how many of them went to dealers, how many are left. Counted first,
-- names joined after, so a long register is read once.
SELECT t.pro_code AS pro_code, p.Pro_Name AS pro_name, g.Design_Name AS design_name,
       t.sum_tolid AS sum_tolid, t.sum_tahvil AS sum_tahvil, t.sum_tolid - t.sum_tahvil AS remain
FROM (SELECT d.pro_code AS pro_code, d.design AS design, COUNT(*) AS sum_tolid,
             SUM(CASE WHEN d.Sailled = 1 THEN 1 ELSE 0 END) AS sum_tahvil
      FROM daily_make d
      WHERE d.make_date >= :date1 AND d.make_date <= :date2
      GROUP BY d.pro_code, d.design) t
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = t.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = t.design ORDER BY x.rowid LIMIT 1)
ORDER BY CAST(t.pro_code AS INTEGER), t.pro_code, g.Design_Name;
