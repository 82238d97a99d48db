-- The keys of the rows of a store of an earlier version, computed once, on the start that gave
-- its tables the columns of db/pg/main_columns.sql (the triggers keep them from then on).

-- A computed motorcycle's flags are never NULL.
UPDATE daily_make SET sort_pro_name = NULL WHERE sort_completed_sanad IS NULL;

-- A buyer whose document has a motorcycle and whose keys are all empty.
UPDATE buy SET sort_motor_no = NULL
WHERE sort_order_no IS NULL AND sort_pelak_serial IS NULL AND sort_pelak IS NULL AND sort_cover_no IS NULL
    AND sort_motor_no IS NULL AND sort_kandid_code IS NULL
    AND EXISTS (SELECT 1 FROM daily_make x WHERE x.doc_no = buy.doc_no);
