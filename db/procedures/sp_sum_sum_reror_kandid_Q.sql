-- Motorcycles sent to the dealers of a branch ('0' every dealer), per product and design, over
-- the same bounds as sp_sum_reror_kandid_Q.
SELECT t.pro_code AS pro_code,
       (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = t.pro_code ORDER BY x.rowid LIMIT 1) AS pro_name,
       (SELECT x.Design_Name FROM design x WHERE x.design_code = t.design ORDER BY x.rowid LIMIT 1) AS design_name,
       t.CountOfdoc_no AS CountOfdoc_no
FROM (SELECT d.pro_code AS pro_code, d.design AS design, COUNT(d.doc_no) AS CountOfdoc_no
      FROM daily_make d
      JOIN order_bar b ON b.order_no = d.order_no AND b.bar_no = d.barname
      JOIN orderr o ON o.order_no = d.order_no
      WHERE b.bar_date >= :Date1 AND b.bar_date <= :Date2 AND b.bar_no >= :bar1 AND b.bar_no <= :bar2
        AND o.kandid_code >= :kandid1 AND o.kandid_code <= :kandid2
        AND (:brnch = '0' OR (SELECT k.Branch FROM kandid k WHERE k.kandid_code = o.kandid_code ORDER BY k.rowid LIMIT 1) = :brnch)
      GROUP BY d.pro_code, d.design) t
ORDER BY CAST(t.pro_code AS INTEGER), t.pro_code, design_name;
