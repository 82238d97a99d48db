-- Quantities permitted on the orders within the bounds, one row per product and design. Flag 1
-- and flag 2 select alike: the callers narrow the products and designs by the bounds.
SELECT m.pro_code AS pro_code, MIN(p.Pro_Name) AS pro_name, m.design AS design, MIN(g.Design_Name) AS design_name,
       SUM(m.amount) AS sum_amount
FROM majore2 m
JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = m.order_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN produce p ON p.rowid = (SELECT x.rowid FROM produce x WHERE x.pro_code = m.pro_code ORDER BY x.rowid LIMIT 1)
LEFT JOIN design g ON g.rowid = (SELECT x.rowid FROM design x WHERE x.design_code = m.design ORDER BY x.rowid LIMIT 1)
WHERE CAST(:flag AS INTEGER) IN (1, 2)
  AND o.order_date >= :Date1 AND o.order_date <= :Date2
  AND m.order_no >= :order1 AND m.order_no <= :order2
  AND o.kandid_code >= :kandid1 AND o.kandid_code <= :kandid2
  AND m.pro_code >= :pro1 AND m.pro_code <= :pro2
  AND m.design >= :design1 AND m.design <= :design2
GROUP BY m.pro_code, m.design
ORDER BY m.pro_code, m.design;
