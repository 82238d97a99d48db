-- Indexes of the main store that the server makes in its own shape; db/main/tables.sql's index
-- of the same name is left out, and these are made after its tables.

-- The plate window's list of documents without a plate, in the list's order, read from this
-- index alone: the record set asks for each row's key beside the number, which the files'
-- indexes carry by themselves and the server's only when told, and the list's order ends with
-- it, so it is a key here: no rows of one number are sorted again. It holds the rows the list
-- shows, its condition written as the adapter hands the list's to the server, so none is tested again.
CREATE INDEX IF NOT EXISTS daily_make_without_plate ON daily_make ((sqlite_int(doc_no) + 0) NULLS FIRST, rowid)
    INCLUDE (doc_no) WHERE pelak IS NULL AND doc_no !~ '^.*[^0-9].*$' AND doc_no <> '';

-- The order number's rows in the order a worksheet's pages sort them by: the order, then the row
-- key (the motorcycles not yet on an order are many, and lie in key order). A look-up of an
-- order's waybill reads the order's few rows.
CREATE INDEX IF NOT EXISTS daily_make_order_no ON daily_make (order_no NULLS FIRST, rowid);

-- The document number read as a number, the order the production worksheet sorts it by: the count's
-- walk of that order and a drag made before it read the keys alone, which the index gives only
-- with the number it is made of beside them; else the register is sorted for every walk.
CREATE INDEX IF NOT EXISTS daily_make_doc_number ON daily_make (sqlite_int(doc_no) NULLS FIRST, rowid) INCLUDE (doc_no);

-- The production date, then the document number read as a number: the order the production
-- worksheet's date range shows. Its count's walk and a drag made before the walk read the keys
-- alone within the range, which the index gives only with the number's text beside them.
CREATE INDEX IF NOT EXISTS daily_make_date_doc_number ON daily_make (make_date NULLS FIRST, sqlite_int(doc_no) NULLS FIRST, rowid)
    INCLUDE (doc_no);

-- The order worksheet's frame and engine numbers sorted by their leading number: a drag's pass
-- and the count's walk of those orders read the index alone, which it gives only with the
-- number's text beside its value; else every row passed is fetched from the table.
CREATE INDEX IF NOT EXISTS daily_make_cover_val ON daily_make (val(Cover_No) NULLS FIRST, rowid) INCLUDE (Cover_No);
CREATE INDEX IF NOT EXISTS daily_make_motor_val ON daily_make (val(motor_No) NULLS FIRST, rowid) INCLUDE (motor_No);
