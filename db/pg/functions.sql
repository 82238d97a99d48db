-- The functions every connection to the file stores registers, for the database server, with
-- VB's meaning (what the system's SQL texts call): created in the main schema, which the side
-- schema's connections search too. Each is one SELECT, so no body holds a ';'.

-- Val: the leading number of a text; blanks anywhere are skipped, "" or "abc" is 0.
CREATE OR REPLACE FUNCTION val(x text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN x IS NULL THEN NULL ELSE coalesce(substring(replace(x, ' ', '') FROM '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)')::double precision, 0) END $$;
CREATE OR REPLACE FUNCTION val(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT x $$;

-- Left, Right, Len, Mid count characters; a NULL argument gives NULL.
CREATE OR REPLACE FUNCTION vb_left(x text, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT left(x, greatest(n, 0)) $$;
CREATE OR REPLACE FUNCTION vb_right(x text, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT right(x, greatest(n, 0)) $$;
CREATE OR REPLACE FUNCTION len(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT char_length(x) $$;
CREATE OR REPLACE FUNCTION mid(x text, start integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT substr(x, start) $$;
CREATE OR REPLACE FUNCTION mid(x text, start integer, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT substr(x, start, greatest(n, 0)) $$;

-- CAST(x AS INTEGER) as SQLite reads it, which the texts and the views are written with: the
-- leading whole number of a text, 0 where it has none (the server's own cast fails there), and
-- a fraction cut toward 0 (the server's own cast rounds). A number past 64 bits gives the
-- nearest 64-bit one, as SQLite's cast does: the indexes on a document number work this out for
-- every row written, so a received number of 20 digits is stored and sorted as on the files.
-- An upgrade replaces it in place: the earlier cast refused every row with such a number, so
-- no index holds one and none is built again.
CREATE OR REPLACE FUNCTION sqlite_int(x text) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN x IS NULL THEN NULL ELSE least(greatest(coalesce(substring(ltrim(x, E' \t\n\r') FROM '^[+-]?[0-9]+'), '0')::numeric,
                                                           -9223372036854775808), 9223372036854775807)::bigint END $$;
CREATE OR REPLACE FUNCTION sqlite_int(x double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN x >= 9223372036854775807 THEN 9223372036854775807
               WHEN x <= -9223372036854775808 THEN -9223372036854775807 - 1
               ELSE trunc(x)::bigint END $$;

-- SQLite's ifnull, which the views are written with.
CREATE OR REPLACE FUNCTION ifnull(a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(a, b) $$;

-- SQLite's typeof, which tells a whole number from a text that looks like one: the storage
-- class of the value as the files would hold it.
CREATE OR REPLACE FUNCTION typeof(x anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN x IS NULL THEN 'null'
               WHEN pg_typeof(x) IN ('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype, 'boolean'::regtype) THEN 'integer'
               WHEN pg_typeof(x) IN ('double precision'::regtype, 'real'::regtype, 'numeric'::regtype) THEN 'real'
               WHEN pg_typeof(x) = 'bytea'::regtype THEN 'blob'
               ELSE 'text' END $$;

-- The server's own, for the grids: the walk of an order, over a cursor the caller declared on
-- the keys of its rows in that order (in its transaction). Gives the keys of every `every`-th
-- row as the row's text, with its number, then the number of rows with no keys. The rows between
-- are moved over on the server, never computed into a window or sent. Its body is quoted, as
-- a ';' ends a statement in this file.
CREATE OR REPLACE FUNCTION walk_places(walked refcursor, every integer)
    RETURNS TABLE (velmar_place bigint, velmar_keys text) LANGUAGE plpgsql AS
'DECLARE
    r record;
    moved bigint := 0;
BEGIN
    velmar_place := 0;
    LOOP
        IF every > 1 THEN
            MOVE FORWARD every - 1 FROM walked;
            GET DIAGNOSTICS moved = ROW_COUNT;
            velmar_place := velmar_place + moved;
            EXIT WHEN moved < every - 1;
        END IF;
        FETCH walked INTO r;
        EXIT WHEN NOT FOUND;
        velmar_place := velmar_place + 1;
        velmar_keys := r::text;
        RETURN NEXT;
    END LOOP;
    velmar_keys := NULL;
    RETURN NEXT;
END';
