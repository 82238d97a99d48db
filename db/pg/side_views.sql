-- What the side store's views need on the server beyond db/side/views.sql, made after it.

-- buy_order_Q is updatable as the files' INSTEAD OF trigger makes it: print, factor_no and
-- factor_date go to the motorcycle's daily_make row.
CREATE OR REPLACE FUNCTION buy_order_Q_update() RETURNS trigger LANGUAGE plpgsql
    SET search_path = reror_varek, velmar_sana, public, pg_temp AS
'BEGIN
    UPDATE daily_make SET print = NEW.print, factor_no = NEW.factor_no, factor_date = NEW.factor_date
    WHERE doc_no IS NOT DISTINCT FROM OLD.doc_no AND motor_No IS NOT DISTINCT FROM OLD.motor_no;
    RETURN NEW;
END';
CREATE OR REPLACE TRIGGER buy_order_Q_update INSTEAD OF UPDATE ON buy_order_Q
FOR EACH ROW EXECUTE FUNCTION buy_order_Q_update();
