-- The register's sort keys on the server: the files' triggers of db/main/tables.sql in the
-- server's own words, made after the tables. A row's keys are computed before it is written;
-- a change to a product, colour, design, order, dealer or buyer touches the motorcycles it
-- names, before and after the change, which computes their keys again.
--
-- The functions that look a buyer or a motorcycle up by its document never scan a table: a
-- session keeps the plan it made first, and one made while `buy` held a few rows scanned it
-- whole, once per look-up, even after many buyers were written in one statement (so writing
-- them took time as the square of their count).

-- What a motorcycle shows of its document's buyer and a buyer of its document's motorcycle:
-- the first row (lowest rowid) of the other table with the document, as the worksheets looked
-- them up; a buyer's paperwork flags 0 where there is none or a flag is empty.
CREATE OR REPLACE FUNCTION buyer_sort_flags(doc citext) RETURNS bigint[] LANGUAGE plpgsql STABLE SET enable_seqscan = off AS
'DECLARE b record;
BEGIN
    SELECT x.completed_sanad, x.completed_sanad_empty, x.sodor_kart, x.kart_kandid, x.bime_kandid, x.kart_oil INTO b
    FROM buy x WHERE x.doc_no = doc ORDER BY x.rowid LIMIT 1;
    RETURN ARRAY[coalesce(b.completed_sanad, 0), coalesce(b.completed_sanad_empty, 0), coalesce(b.sodor_kart, 0),
        coalesce(b.kart_kandid, 0), coalesce(b.bime_kandid, 0), coalesce(b.kart_oil, 0)];
END';
CREATE OR REPLACE FUNCTION motorcycle_sort_keys(doc citext) RETURNS citext[] LANGUAGE plpgsql STABLE SET enable_seqscan = off AS
'DECLARE m record;
BEGIN
    SELECT x.order_no, x.Pelak_serial, x.Pelak, x.Cover_No, x.motor_No, x.sort_kandid_code INTO m
    FROM daily_make x WHERE x.doc_no = doc ORDER BY x.rowid LIMIT 1;
    RETURN ARRAY[m.order_no, m.Pelak_serial, m.Pelak, m.Cover_No, m.motor_No, m.sort_kandid_code];
END';

-- The motorcycles of these documents whose buyer flags are not their buyer's, and the buyers of
-- these documents whose keys are not their motorcycle's, touched: a touch writes a new version
-- of the row into every index of its table, so one that would compute the same keys is left out.
CREATE OR REPLACE FUNCTION touch_motorcycles_of(docs citext[]) RETURNS void LANGUAGE plpgsql SET enable_seqscan = off AS
'BEGIN
    UPDATE daily_make SET sort_completed_sanad = NULL
    WHERE doc_no = ANY (docs) AND ARRAY[sort_completed_sanad, sort_completed_sanad_empty, sort_sodor_kart,
        sort_kart_kandid, sort_bime_kandid, sort_kart_oil] IS DISTINCT FROM buyer_sort_flags(doc_no);
END';
CREATE OR REPLACE FUNCTION touch_buyers_of(docs citext[]) RETURNS void LANGUAGE plpgsql SET enable_seqscan = off AS
'BEGIN
    UPDATE buy SET sort_motor_no = NULL
    WHERE doc_no = ANY (docs) AND ARRAY[sort_order_no, sort_pelak_serial, sort_pelak, sort_cover_no, sort_motor_no,
        sort_kandid_code] IS DISTINCT FROM motorcycle_sort_keys(doc_no);
END';

-- A statement that adds many rows at once (a received file's merge) may give them the keys
-- computed for all of them together, and says so for itself (velmar.keys_given): an added row
-- keeps them. A buyer so given its motorcycle's keys is looked over by the statement trigger of
-- the motorcycles added after it, like any buyer of their documents.
CREATE OR REPLACE FUNCTION daily_make_sort_keys() RETURNS trigger LANGUAGE plpgsql SET enable_seqscan = off AS
'DECLARE flags bigint[];
BEGIN
    IF TG_OP = ''INSERT'' AND current_setting(''velmar.keys_given'', true) = ''on'' THEN
        RETURN NEW;
    END IF;
    flags := buyer_sort_flags(NEW.doc_no);
    NEW.sort_pro_name := (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = NEW.pro_code ORDER BY x.rowid LIMIT 1);
    NEW.sort_color_name := (SELECT x.color_name FROM color x WHERE x.color_code = NEW.Color ORDER BY x.rowid LIMIT 1);
    NEW.sort_design_name := (SELECT x.Design_Name FROM design x WHERE x.design_code = NEW.design ORDER BY x.rowid LIMIT 1);
    NEW.sort_kandid_code := (SELECT o.kandid_code FROM orderr o WHERE o.order_no = NEW.order_no ORDER BY o.rowid LIMIT 1);
    NEW.sort_kandid_name := (SELECT k.Kandid_Name FROM kandid k WHERE k.kandid_code = NEW.sort_kandid_code ORDER BY k.rowid LIMIT 1);
    NEW.sort_completed_sanad := flags[1];
    NEW.sort_completed_sanad_empty := flags[2];
    NEW.sort_sodor_kart := flags[3];
    NEW.sort_kart_kandid := flags[4];
    NEW.sort_bime_kandid := flags[5];
    NEW.sort_kart_oil := flags[6];
    RETURN NEW;
END';
CREATE OR REPLACE TRIGGER daily_make_sort_keys BEFORE INSERT OR UPDATE OF pro_code, Color, design, order_no, doc_no,
    sort_pro_name, sort_color_name, sort_design_name, sort_kandid_code, sort_kandid_name, sort_completed_sanad,
    sort_completed_sanad_empty, sort_sodor_kart, sort_kart_kandid, sort_bime_kandid, sort_kart_oil
ON daily_make FOR EACH ROW EXECUTE FUNCTION daily_make_sort_keys();

-- OLD is NULL on an insert and NEW on a delete: only the codes there are touch motorcycles.
CREATE OR REPLACE FUNCTION produce_sort_keys() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN
    UPDATE daily_make SET sort_pro_name = NULL WHERE pro_code = OLD.pro_code OR pro_code = NEW.pro_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER produce_sort_keys AFTER INSERT OR DELETE OR UPDATE OF pro_code, Pro_Name ON produce
FOR EACH ROW EXECUTE FUNCTION produce_sort_keys();
CREATE OR REPLACE FUNCTION color_sort_keys() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN
    UPDATE daily_make SET sort_color_name = NULL WHERE Color = OLD.color_code OR Color = NEW.color_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER color_sort_keys AFTER INSERT OR DELETE OR UPDATE OF color_code, color_name ON color
FOR EACH ROW EXECUTE FUNCTION color_sort_keys();
CREATE OR REPLACE FUNCTION design_sort_keys() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN
    UPDATE daily_make SET sort_design_name = NULL WHERE design = OLD.design_code OR design = NEW.design_code;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER design_sort_keys AFTER INSERT OR DELETE OR UPDATE OF design_code, Design_Name ON design
FOR EACH ROW EXECUTE FUNCTION design_sort_keys();
CREATE OR REPLACE FUNCTION orderr_sort_keys() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN
    UPDATE daily_make SET sort_kandid_code = NULL WHERE order_no = OLD.order_no OR order_no = NEW.order_no;
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER orderr_sort_keys AFTER INSERT OR DELETE OR UPDATE OF order_no, kandid_code ON orderr
FOR EACH ROW EXECUTE FUNCTION orderr_sort_keys();
CREATE OR REPLACE FUNCTION kandid_sort_keys() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN
    UPDATE daily_make SET sort_kandid_name = NULL
    WHERE order_no IN (SELECT o.order_no FROM orderr o WHERE o.kandid_code = OLD.kandid_code OR o.kandid_code = NEW.kandid_code);
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER kandid_sort_keys AFTER INSERT OR DELETE OR UPDATE OF kandid_code, Kandid_Name ON kandid
FOR EACH ROW EXECUTE FUNCTION kandid_sort_keys();
-- A buyer changed or removed touches the motorcycles of its document, before and after.
CREATE OR REPLACE FUNCTION buy_sort_keys() RETURNS trigger LANGUAGE plpgsql SET enable_seqscan = off AS
'BEGIN
    PERFORM touch_motorcycles_of(ARRAY[OLD.doc_no, NEW.doc_no]);
    RETURN NULL;
END';
CREATE OR REPLACE TRIGGER buy_sort_keys AFTER DELETE OR UPDATE OF doc_no, completed_sanad,
    completed_sanad_empty, sodor_kart, kart_kandid, bime_kandid, kart_oil ON buy
FOR EACH ROW EXECUTE FUNCTION buy_sort_keys();
-- The rows one statement added to either table touch the other's rows of their documents.
CREATE OR REPLACE FUNCTION sort_keys_added() RETURNS trigger LANGUAGE plpgsql SET enable_seqscan = off AS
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
CREATE OR REPLACE FUNCTION buy_motor_sort_keys() RETURNS trigger LANGUAGE plpgsql SET enable_seqscan = off AS
'DECLARE m citext[];
BEGIN
    IF TG_OP = ''INSERT'' AND current_setting(''velmar.keys_given'', true) = ''on'' THEN
        RETURN NEW;
    END IF;
    m := motorcycle_sort_keys(NEW.doc_no);
    NEW.sort_order_no := m[1];
    NEW.sort_pelak_serial := m[2];
    NEW.sort_pelak := m[3];
    NEW.sort_cover_no := m[4];
    NEW.sort_motor_no := m[5];
    NEW.sort_kandid_code := m[6];
    RETURN NEW;
END';
CREATE OR REPLACE TRIGGER buy_motor_sort_keys BEFORE INSERT OR UPDATE OF doc_no, sort_order_no, sort_pelak_serial,
    sort_pelak, sort_cover_no, sort_motor_no, sort_kandid_code
ON buy FOR EACH ROW EXECUTE FUNCTION buy_motor_sort_keys();
CREATE OR REPLACE FUNCTION daily_make_buy_sort_keys() RETURNS trigger LANGUAGE plpgsql SET enable_seqscan = off AS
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
