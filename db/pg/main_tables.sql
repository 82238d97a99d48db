-- Indexes of the main store that the server cannot take as db/main/tables.sql writes them; the
-- file's definition of the same name is left out, and these are made after its tables.

-- The plate window's list of documents without a plate, in its order. The files' index holds
-- cast(doc_no as integer) for every row (SQLite casts any text); the server's cast fails on a
-- text that is not a number, so its index holds only the rows the list's query reads, under
-- the query's own conditions as the adapter writes them.
CREATE INDEX IF NOT EXISTS daily_make_without_plate ON daily_make ((cast(doc_no as integer)), doc_no)
WHERE Pelak IS NULL AND doc_no !~ '^.*[^0-9].*$' AND doc_no <> '';
