-- The totals of sp_pelak_buy over the same range: expr1 the plates with a registered buyer,
-- expr2 the plates installed.
SELECT coalesce(SUM(CASE WHEN EXISTS (SELECT 1 FROM buy b WHERE b.doc_no = d.doc_no
                            AND trim(coalesce(b.Buy_Name, '')) NOT IN ('', '0  0')) THEN 1 ELSE 0 END), 0) AS expr1,
       COUNT(*) AS expr2
FROM daily_make d
WHERE coalesce(d.Pelak, '') <> '' AND d.Fix_Date >= :date1 AND d.Fix_Date <= :date2;
