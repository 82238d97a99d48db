-- The register's sort keys on the server: the files' triggers of db/main/tables.sql in the
-- server's own words, made after the tables. Each function sets its own search path, so a row
-- any session writes (an office's own script, a clerk's tool) gets the keys the program's get.
-- A row's keys are computed before it is written; a change to a product, colour, design, order,
-- dealer or buyer touches the motorcycles it names, before and after the change, which computes
-- their keys again.
--
-- The functions that look a buyer or a motorcycle up by its document never scan a table
-- (enable_seqscan off where they are called): a session keeps the plan it made first, and one
-- made while `buy` held a few rows scanned it whole, once per look-up, even after many buyers
-- were written in one statement (so writing them took time as the square of their count).

-- The rule, written once: what a motorcycle shows of its product, colour, design, order, dealer
-- and buyer, and a buyer of its motorcycle, each from the first row (lowest rowid) of the table
-- with the code or document, as the worksheets looked them up. The triggers below read it for
-- one row, a received file's merge (the functions at the end) for all the rows it adds at once.
-- SQL functions of one SELECT, which the server writes into the statement that calls them (so no
-- SET clause here, which would keep them apart: the callers set what they need); they name their
-- tables with the schema, whatever path the session that writes a row searches. A motorcycle's
-- rows come as arrays, one element a row: each code table's first rows are read for the codes
-- the rows name, through its index, and joined to them, so one row reads a row of each and many
-- rows read each code once, hashed.

-- The dealers of the orders named: each order's first row's dealer code, and that dealer's first
-- name.
CREATE OR REPLACE FUNCTION order_dealers(orders citext[]) RETURNS TABLE (order_no citext, kandid_code citext,
    kandid_name text)
LANGUAGE sql STABLE AS
$$ SELECT DISTINCT ON (x.order_no) x.order_no, x.kandid_code, k.Kandid_Name
   FROM velmar_sana.orderr x
   LEFT JOIN LATERAL (SELECT y.Kandid_Name FROM velmar_sana.kandid y WHERE y.kandid_code = x.kandid_code ORDER BY y.rowid LIMIT 1)
       AS k ON true
   WHERE x.order_no = ANY (ARRAY(SELECT DISTINCT u FROM unnest(orders) AS u))
   ORDER BY x.order_no, x.rowid $$;

-- A document's buyer's paperwork flags, 0 where it has none or a flag is empty.
CREATE OR REPLACE FUNCTION buyer_flags(doc citext) RETURNS TABLE (completed_sanad bigint, completed_sanad_empty bigint,
    sodor_kart bigint, kart_kandid bigint, bime_kandid bigint, kart_oil bigint)
LANGUAGE sql STABLE AS
$$ SELECT coalesce(b.completed_sanad, 0), coalesce(b.completed_sanad_empty, 0), coalesce(b.sodor_kart, 0),
       coalesce(b.kart_kandid, 0), coalesce(b.bime_kandid, 0), coalesce(b.kart_oil, 0)
   FROM (SELECT doc) AS r (doc)
   LEFT JOIN LATERAL (SELECT x.completed_sanad, x.completed_sanad_empty, x.sodor_kart, x.kart_kandid, x.bime_kandid,
       x.kart_oil FROM velmar_sana.buy x WHERE x.doc_no = r.doc ORDER BY x.rowid LIMIT 1) AS b ON true $$;

-- The keys of motorcycles, from their documents, products, colours, designs and orders: a row
-- for each, `n` its place in the arrays.
CREATE OR REPLACE FUNCTION motorcycle_keys(docs citext[], products citext[], colours citext[], patterns citext[],
    orders citext[])
RETURNS TABLE (n bigint, sort_pro_name text, sort_color_name text, sort_design_name text, sort_kandid_code citext,
    sort_kandid_name text, sort_completed_sanad bigint, sort_completed_sanad_empty bigint, sort_sodor_kart bigint,
    sort_kart_kandid bigint, sort_bime_kandid bigint, sort_kart_oil bigint)
LANGUAGE sql STABLE AS
$$ SELECT r.n, p.Pro_Name, c.color_name, d.Design_Name, o.kandid_code, o.kandid_name, f.completed_sanad,
       f.completed_sanad_empty, f.sodor_kart, f.kart_kandid, f.bime_kandid, f.kart_oil
   FROM unnest(docs, products, colours, patterns, orders) WITH ORDINALITY AS r (doc, product, colour, pattern, ordered, n)
   LEFT JOIN (SELECT DISTINCT ON (x.pro_code) x.pro_code, x.Pro_Name FROM velmar_sana.produce x
       WHERE x.pro_code = ANY (ARRAY(SELECT DISTINCT u FROM unnest(products) AS u)) ORDER BY x.pro_code, x.rowid) AS p
       ON p.pro_code = r.product
   LEFT JOIN (SELECT DISTINCT ON (x.color_code) x.color_code, x.color_name FROM velmar_sana.color x
       WHERE x.color_code = ANY (ARRAY(SELECT DISTINCT u FROM unnest(colours) AS u)) ORDER BY x.color_code, x.rowid) AS c
       ON c.color_code = r.colour
   LEFT JOIN (SELECT DISTINCT ON (x.design_code) x.design_code, x.Design_Name FROM velmar_sana.design x
       WHERE x.design_code = ANY (ARRAY(SELECT DISTINCT u FROM unnest(patterns) AS u)) ORDER BY x.design_code, x.rowid)
       AS d ON d.design_code = r.pattern
   LEFT JOIN velmar_sana.order_dealers(orders) AS o ON o.order_no = r.ordered COLLATE "C"
   CROSS JOIN LATERAL velmar_sana.buyer_flags(r.doc) AS f $$;

-- A buyer's keys: the numbers and dealer code key of its document's first motorcycle (`motorcycle`
-- its rowid), empty where the document has none.
CREATE OR REPLACE FUNCTION buyer_keys(doc citext) RETURNS TABLE (motorcycle bigint, sort_order_no citext,
    sort_pelak_serial citext, sort_pelak citext, sort_cover_no citext, sort_motor_no citext, sort_kandid_code citext)
LANGUAGE sql STABLE AS
$$ SELECT m.rowid, m.order_no, m.Pelak_serial, m.Pelak, m.Cover_No, m.motor_No, m.sort_kandid_code
   FROM (SELECT doc) AS r (doc)
   LEFT JOIN LATERAL (SELECT x.rowid, x.order_no, x.Pelak_serial, x.Pelak, x.Cover_No, x.motor_No, x.sort_kandid_code
       FROM velmar_sana.daily_make x WHERE x.doc_no = r.doc ORDER BY x.rowid LIMIT 1) AS m ON true $$;

-- The motorcycles of these documents whose buyer flags are not their buyer's, and the buyers of
-- these documents whose keys are not their motorcycle's, touched: a touch writes a new version
-- of the row into every index of its table, so one that would compute the same keys is left out.
-- These and the row triggers run once a row and keep one plan (force_generic_plan): planned anew
-- for each row, as the server may choose, the rule took longer to plan than to run.
CREATE OR REPLACE FUNCTION touch_motorcycles_of(docs citext[]) RETURNS void LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off SET plan_cache_mode = force_generic_plan AS
'BEGIN
    UPDATE daily_make SET sort_completed_sanad = NULL
    WHERE doc_no = ANY (docs) AND ARRAY[sort_completed_sanad, sort_completed_sanad_empty, sort_sodor_kart,
        sort_kart_kandid, sort_bime_kandid, sort_kart_oil] IS DISTINCT FROM (SELECT ARRAY[f.completed_sanad,
        f.completed_sanad_empty, f.sodor_kart, f.kart_kandid, f.bime_kandid, f.kart_oil] FROM buyer_flags(doc_no) AS f);
END';
CREATE OR REPLACE FUNCTION touch_buyers_of(docs citext[]) RETURNS void LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off SET plan_cache_mode = force_generic_plan AS
'BEGIN
    UPDATE buy SET sort_motor_no = NULL
    WHERE doc_no = ANY (docs) AND ARRAY[sort_order_no, sort_pelak_serial, sort_pelak, sort_cover_no, sort_motor_no,
        sort_kandid_code] IS DISTINCT FROM (SELECT ARRAY[k.sort_order_no, k.sort_pelak_serial, k.sort_pelak, k.sort_cover_no,
        k.sort_motor_no, k.sort_kandid_code] FROM buyer_keys(doc_no) AS k);
END';

-- A statement that adds many rows at once (a received file's merge) may give them the keys
-- computed for all of them together, and says so for itself (velmar.keys_given): an added row
-- keeps them. A buyer so given its motorcycle's keys is looked over by the statement trigger of
-- the motorcycles added after it, like any buyer of their documents.
CREATE OR REPLACE FUNCTION daily_make_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off SET plan_cache_mode = force_generic_plan AS
'BEGIN
    IF TG_OP = ''INSERT'' AND current_setting(''velmar.keys_given'', true) = ''on'' THEN
        RETURN NEW;
    END IF;
    SELECT k.sort_pro_name, k.sort_color_name, k.sort_design_name, k.sort_kandid_code, k.sort_kandid_name,
        k.sort_completed_sanad, k.sort_completed_sanad_empty, k.sort_sodor_kart, k.sort_kart_kandid, k.sort_bime_kandid,
        k.sort_kart_oil
    INTO NEW.sort_pro_name, NEW.sort_color_name, NEW.sort_design_name, NEW.sort_kandid_code, NEW.sort_kandid_name,
        NEW.sort_completed_sanad, NEW.sort_completed_sanad_empty, NEW.sort_sodor_kart, NEW.sort_kart_kandid,
        NEW.sort_bime_kandid, NEW.sort_kart_oil
    FROM motorcycle_keys(ARRAY[NEW.doc_no], ARRAY[NEW.pro_code], ARRAY[NEW.Color], ARRAY[NEW.design],
        ARRAY[NEW.order_no]) AS k;
    RETURN NEW;
END';
CREATE OR REPLACE TRIGGER daily_make_sort_keys BEFORE INSERT OR UPDATE OF pro_code, Color, design, order_no, doc_no,
    sort_pro_name, sort_color_name, sort_design_name, sort_kandid_code, sort_kandid_name, sort_completed_sanad,
    sort_completed_sanad_empty, sort_sodor_kart, sort_kart_kandid, sort_bime_kandid, sort_kart_oil
ON daily_make FOR EACH ROW EXECUTE FUNCTION daily_make_sort_keys();

-- OLD is NULL on an insert and NEW on a delete: only the codes there are touch motorcycles.
CREATE OR REPLACE FUNCTION produce_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE pro_code = OLD.pro_code OR pro_code = NEW.pro_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER produce_sort_keys AFTER INSERT OR DELETE OR UPDATE OF pro_code, Pro_Name ON produce
FOR EACH ROW EXECUTE FUNCTION produce_sort_keys();
CREATE OR REPLACE FUNCTION color_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET sort_color_name = NULL WHERE Color = OLD.color_code OR Color = NEW.color_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER color_sort_keys AFTER INSERT OR DELETE OR UPDATE OF color_code, color_name ON color
FOR EACH ROW EXECUTE FUNCTION color_sort_keys();
CREATE OR REPLACE FUNCTION design_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET sort_design_name = NULL WHERE design = OLD.design_code OR design = NEW.design_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER design_sort_keys AFTER INSERT OR DELETE OR UPDATE OF design_code, Design_Name ON design
FOR EACH ROW EXECUTE FUNCTION design_sort_keys();
CREATE OR REPLACE FUNCTION orderr_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET sort_kandid_code = NULL WHERE order_no = OLD.order_no OR order_no = NEW.order_no;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER orderr_sort_keys AFTER INSERT OR DELETE OR UPDATE OF order_no, kandid_code ON orderr
FOR EACH ROW EXECUTE FUNCTION orderr_sort_keys();
CREATE OR REPLACE FUNCTION kandid_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET sort_kandid_name = NULL
    WHERE order_no IN (SELECT o.order_no FROM orderr o WHERE o.kandid_code = OLD.kandid_code OR o.kandid_code = NEW.kandid_code);
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER kandid_sort_keys AFTER INSERT OR DELETE OR UPDATE OF kandid_code, Kandid_Name ON kandid
FOR EACH ROW EXECUTE FUNCTION kandid_sort_keys();
-- A buyer changed or removed touches the motorcycles of its document, before and after.
CREATE OR REPLACE FUNCTION buy_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off AS
'BEGIN
    PERFORM touch_motorcycles_of(ARRAY[OLD.doc_no, NEW.doc_no]);
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER buy_sort_keys AFTER DELETE OR UPDATE OF doc_no, completed_sanad,
    completed_sanad_empty, sodor_kart, kart_kandid, bime_kandid, kart_oil ON buy
FOR EACH ROW EXECUTE FUNCTION buy_sort_keys();
-- The rows one statement added to either table touch the other's rows of their documents.
CREATE OR REPLACE FUNCTION sort_keys_added() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off AS
'BEGIN
    IF TG_TABLE_NAME = ''buy'' THEN
        PERFORM touch_motorcycles_of(ARRAY(SELECT doc_no FROM added));
    ELSE
        PERFORM touch_buyers_of(ARRAY(SELECT doc_no FROM added));
    END IF;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER buy_sort_keys_added AFTER INSERT ON buy REFERENCING NEW TABLE AS added
FOR EACH STATEMENT EXECUTE FUNCTION sort_keys_added();

-- The buyer's keys: its motorcycle's numbers and dealer code, computed before the buyer is
-- written; a motorcycle changed in what they show, or removed, touches the buyers of its
-- document, before and after the change; the motorcycles one statement added touch theirs at once.
CREATE OR REPLACE FUNCTION buy_motor_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off SET plan_cache_mode = force_generic_plan AS
'BEGIN
    IF TG_OP = ''INSERT'' AND current_setting(''velmar.keys_given'', true) = ''on'' THEN
        RETURN NEW;
    END IF;
    SELECT k.sort_order_no, k.sort_pelak_serial, k.sort_pelak, k.sort_cover_no, k.sort_motor_no, k.sort_kandid_code
    INTO NEW.sort_order_no, NEW.sort_pelak_serial, NEW.sort_pelak, NEW.sort_cover_no, NEW.sort_motor_no,
        NEW.sort_kandid_code
    FROM buyer_keys(NEW.doc_no) AS k;
    RETURN NEW;
END';
CREATE OR REPLACE TRIGGER buy_motor_sort_keys BEFORE INSERT OR UPDATE OF doc_no, sort_order_no, sort_pelak_serial,
    sort_pelak, sort_cover_no, sort_motor_no, sort_kandid_code
ON buy FOR EACH ROW EXECUTE FUNCTION buy_motor_sort_keys();
CREATE OR REPLACE FUNCTION daily_make_buy_sort_keys() RETURNS trigger LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp SET enable_seqscan = off AS
'BEGIN
    IF TG_OP = ''UPDATE'' AND (OLD.doc_no, OLD.order_no, OLD.Pelak_serial, OLD.Pelak, OLD.Cover_No, OLD.motor_No,
            OLD.sort_kandid_code) IS NOT DISTINCT FROM (NEW.doc_no, NEW.order_no, NEW.Pelak_serial, NEW.Pelak,
            NEW.Cover_No, NEW.motor_No, NEW.sort_kandid_code) THEN
        RETURN NULL;
    END IF;
    PERFORM touch_buyers_of(ARRAY[OLD.doc_no, NEW.doc_no]);
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER daily_make_buy_sort_keys AFTER DELETE OR UPDATE ON daily_make
FOR EACH ROW EXECUTE FUNCTION daily_make_buy_sort_keys();
CREATE OR REPLACE TRIGGER daily_make_buy_sort_keys_added AFTER INSERT ON daily_make REFERENCING NEW TABLE AS added
FOR EACH STATEMENT EXECUTE FUNCTION sort_keys_added();

-- The keys of the rows a received file's merge adds to a table, computed for all of them in one
-- statement: `received` holds the file's rows (`theirs` their place in it), `matches` pairs each
-- with the store's row it writes over (`ours`, empty for a row added); `later` names the tables
-- whose received rows are still to be added, with theirs. The merge asks a table's
-- `<table>_added_keys` for the columns it gives and writes them with the rows (velmar.keys_given).
-- Each look-up goes through an index, whatever the server knows of tables that grew a moment ago.
CREATE OR REPLACE FUNCTION daily_make_added_keys(received regclass, matches regclass, later text[],
    later_received regclass[], later_matches regclass[])
RETURNS TABLE (theirs bigint, sort_pro_name text, sort_color_name text, sort_design_name text, sort_kandid_code citext,
    sort_kandid_name text, sort_completed_sanad bigint, sort_completed_sanad_empty bigint, sort_sodor_kart bigint,
    sort_kart_kandid bigint, sort_bime_kandid bigint, sort_kart_oil bigint)
LANGUAGE plpgsql SET search_path = velmar_sana, public, pg_temp STABLE SET enable_seqscan = off AS
'DECLARE
    added bigint[];
    docs citext[];
    products citext[];
    colours citext[];
    patterns citext[];
    orders citext[];
BEGIN
    EXECUTE format(''SELECT array_agg(r.theirs), array_agg(r.doc_no), array_agg(r.pro_code), array_agg(r.color),
        array_agg(r.design), array_agg(r.order_no) FROM %s AS r JOIN %s AS m ON m.theirs = r.theirs AND m.ours IS NULL'',
        received, matches) INTO added, docs, products, colours, patterns, orders;
    -- Planned for these arrays each time (EXECUTE): a plan kept for a few rows would look each up.
    RETURN QUERY EXECUTE ''SELECT ($1)[k.n], k.sort_pro_name, k.sort_color_name, k.sort_design_name, k.sort_kandid_code,
        k.sort_kandid_name, k.sort_completed_sanad, k.sort_completed_sanad_empty, k.sort_sodor_kart, k.sort_kart_kandid,
        k.sort_bime_kandid, k.sort_kart_oil FROM motorcycle_keys($2, $3, $4, $5, $6) AS k''
        USING added, docs, products, colours, patterns, orders;
END';
-- A buyer takes its document's first motorcycle's keys from the store, else from the first of the
-- motorcycles the merge adds after it (their own numbers, their order's dealer): the register's
-- statement trigger looks those buyers over once the motorcycles are in.
CREATE OR REPLACE FUNCTION buy_added_keys(received regclass, matches regclass, later text[],
    later_received regclass[], later_matches regclass[])
RETURNS TABLE (theirs bigint, sort_order_no citext, sort_pelak_serial citext, sort_pelak citext, sort_cover_no citext,
    sort_motor_no citext, sort_kandid_code citext)
LANGUAGE plpgsql SET search_path = velmar_sana, public, pg_temp STABLE SET enable_seqscan = off AS
'DECLARE
    motorcycles integer := array_position(later, ''daily_make'');
    adding text := ''(SELECT NULL::citext AS doc_no, NULL::citext AS order_no, NULL::citext AS pelak_serial,
        NULL::citext AS pelak, NULL::citext AS cover_no, NULL::citext AS motor_no, NULL::citext AS kandid_code WHERE false)'';
BEGIN
    IF motorcycles IS NOT NULL THEN
        adding := format(''(SELECT DISTINCT ON (a.doc_no) a.doc_no, a.order_no, a.pelak_serial, a.pelak, a.cover_no,
            a.motor_no, o.kandid_code FROM %s AS a JOIN %s AS am ON am.theirs = a.theirs AND am.ours IS NULL
            LEFT JOIN order_dealers(ARRAY(SELECT x.order_no FROM %s AS x)) AS o ON o.order_no = a.order_no
            ORDER BY a.doc_no, a.theirs)'', later_received[motorcycles], later_matches[motorcycles], later_received[motorcycles]);
    END IF;
    RETURN QUERY EXECUTE format(''SELECT r.theirs, CASE WHEN s.motorcycle IS NULL THEN n.order_no ELSE s.sort_order_no END,
        CASE WHEN s.motorcycle IS NULL THEN n.pelak_serial ELSE s.sort_pelak_serial END,
        CASE WHEN s.motorcycle IS NULL THEN n.pelak ELSE s.sort_pelak END,
        CASE WHEN s.motorcycle IS NULL THEN n.cover_no ELSE s.sort_cover_no END,
        CASE WHEN s.motorcycle IS NULL THEN n.motor_no ELSE s.sort_motor_no END,
        CASE WHEN s.motorcycle IS NULL THEN n.kandid_code ELSE s.sort_kandid_code END
        FROM %s AS r JOIN %s AS m ON m.theirs = r.theirs AND m.ours IS NULL CROSS JOIN LATERAL buyer_keys(r.doc_no) AS s
        LEFT JOIN %s AS n ON n.doc_no = r.doc_no'', received, matches, adding);
END';

-- A server process plans the triggers above at its first write into a table (a tenth of a second
-- and more). The program asks for this before its first save on a connection, outside the
-- store's write lock, so that no other workstation's save waits behind that planning: a row
-- written into each table and changed, then undone. The rows carry no document, so no other
-- row is touched or waited for, and a row key of the process's own below zero, so no number of
-- the row keys is used up (the stores' rows keep the same keys on both) and no two
-- workstations' rows meet.
CREATE OR REPLACE FUNCTION warm_writes() RETURNS void LANGUAGE plpgsql
    SET search_path = velmar_sana, public, pg_temp AS
'DECLARE
    r bigint := -pg_backend_pid();
BEGIN
    INSERT INTO daily_make (rowid, doc_no) OVERRIDING SYSTEM VALUE VALUES (r, NULL);
    UPDATE daily_make SET doc_no = NULL WHERE rowid = r;
    INSERT INTO buy (rowid, doc_no) OVERRIDING SYSTEM VALUE VALUES (r, NULL);
    UPDATE buy SET doc_no = NULL WHERE rowid = r;
    RAISE SQLSTATE ''VW001'';
EXCEPTION WHEN SQLSTATE ''VW001'' THEN
    NULL; -- undone: nothing of it stays
END';

-- The look-ups of an earlier version, which the rule above replaces.
DROP FUNCTION IF EXISTS buyer_sort_flags(citext);
DROP FUNCTION IF EXISTS motorcycle_sort_keys(citext);
