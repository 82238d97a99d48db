-- Fixed rows of the main store.

-- The one row of report bounds, with the open bounds the dealer-balance menu item resets it to.
INSERT INTO Filter (date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2, doc1, doc2)
SELECT '00/00/00', '99/99/99', '0', '9999', '0', '99999', '0', '99999', '0000', '99999', '0', '999999'
WHERE NOT EXISTS (SELECT 1 FROM Filter);

-- The installation's particulars for the vehicle documents; the office replaces them with its own.
INSERT INTO company (role, value)
SELECT role, value FROM (SELECT 'chairman_first' AS role, 'محمود' AS value UNION ALL SELECT 'chairman_last', 'صادقي'
UNION ALL SELECT 'manager_first', 'رضا' UNION ALL SELECT 'manager_last', 'كاظمي'
UNION ALL SELECT 'address', 'تهران، خيابان آزادي، خيابان شهيد رحيمي، پلاك 14'
UNION ALL SELECT 'address_short', 'تهران، خيابان آزادي، پلاك 14'
UNION ALL SELECT 'tel', '66012345' UNION ALL SELECT 'fax', '66012346'
UNION ALL SELECT 'postal_code', '1345973411' UNION ALL SELECT 'reg_no', '118532'
UNION ALL SELECT 'reg_date', '74/06/21')
WHERE NOT EXISTS (SELECT 1 FROM company);
