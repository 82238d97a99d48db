-- Plates installed and buyers registered, per plate-installation date within :date1 .. :date2
-- (compared as texts). A motorcycle counts as plated when its Pelak is not empty, and as having
-- a buyer when a buy row of its document names one ("0  0" marks a document without a buyer).
SELECT d.Fix_Date AS fix_date,
       COUNT(*) AS pelak_count,
       SUM(CASE WHEN EXISTS (SELECT 1 FROM buy b WHERE b.doc_no = d.doc_no
                   AND trim(coalesce(b.Buy_Name, '')) NOT IN ('', '0  0')) THEN 1 ELSE 0 END) AS buy_count
FROM daily_make d
WHERE coalesce(d.Pelak, '') <> '' AND d.Fix_Date >= :date1 AND d.Fix_Date <= :date2
GROUP BY d.Fix_Date
ORDER BY d.Fix_Date;
