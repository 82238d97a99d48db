-- Fixed rows of the main store.

-- The one row of report bounds, with the open bounds the dealer-balance menu item resets it to.
INSERT INTO Filter (date1, date2, kandid1, kandid2, order1, order2, pro1, pro2, bar1, bar2, doc1, doc2)
SELECT '00/00/00', '99/99/99', '0', '9999', '0', '99999', '0', '99999', '0000', '99999', '0', '999999'
WHERE NOT EXISTS (SELECT 1 FROM Filter);
