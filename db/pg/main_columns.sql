-- Columns a later version added to a table of the main schema, made before db/main/tables.sql
-- (whose indexes read them) on a server store of an earlier version; a new store's tables have
-- them already. db/pg/main_fills.sql fills them.
ALTER TABLE IF EXISTS daily_make ADD COLUMN IF NOT EXISTS sort_pro_name text COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_color_name text COLLATE "C", ADD COLUMN IF NOT EXISTS sort_design_name text COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_kandid_code citext COLLATE "C", ADD COLUMN IF NOT EXISTS sort_kandid_name text COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_completed_sanad bigint, ADD COLUMN IF NOT EXISTS sort_completed_sanad_empty bigint,
    ADD COLUMN IF NOT EXISTS sort_sodor_kart bigint, ADD COLUMN IF NOT EXISTS sort_kart_kandid bigint,
    ADD COLUMN IF NOT EXISTS sort_bime_kandid bigint, ADD COLUMN IF NOT EXISTS sort_kart_oil bigint;
ALTER TABLE IF EXISTS buy ADD COLUMN IF NOT EXISTS sort_order_no citext COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_pelak_serial citext COLLATE "C", ADD COLUMN IF NOT EXISTS sort_pelak citext COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_cover_no citext COLLATE "C", ADD COLUMN IF NOT EXISTS sort_motor_no citext COLLATE "C",
    ADD COLUMN IF NOT EXISTS sort_kandid_code citext COLLATE "C";
