-- Quantities permitted on the orders within the bounds, per product, design and dealer; each
-- product's rows together. A name is the one row its code finds, so MIN of a group is that name.
SELECT m.pro_code AS pro_code, m.design AS design, MIN(p.Pro_Name) AS pro_name, MIN(g.Design_Name) AS design_name,
       o.kandid_code AS kandid_code, MIN(k.Kandid_Name) AS kandid_name, SUM(m.amount) AS sum_amount
FROM majore2 m
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN kandid k ON k.rowid = (SELECT x.rowid FROM kandid x WHERE x.kandid_code = o.kandid_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = m.design ORDER BY x.rowid LIMIT 1)
WHERE o.order_date >= :Date1 AND o.order_date <= :Date2
  AND m.order_no >= :order1 AND m.order_no <= :order2
  AND o.kandid_code >= :kandid1 AND o.kandid_code <= :kandid2
GROUP BY m.pro_code, m.design, o.kandid_code
ORDER BY m.pro_code, m.design, o.kandid_code;
