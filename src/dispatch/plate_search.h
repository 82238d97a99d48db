#pragma once
#include <QString>

class QComboBox;

namespace platform::data {
class Recordset;
}

namespace dispatch {

// The search by plate number that the waybill and buyer windows share. A plate number is not
// unique: motorcycles whose plates differ in their serial share it. Enter in the plate box looks
// the plate up; several matches offer their serials; Enter in the serial box looks the same plate
// up again (the serial does not narrow it) and offers the engine numbers of the matches, where the
// window's engine look-up finds the one motorcycle.
class PlateSearch {
public:
    // Failed: the look-up could not run, which was told.
    enum Match { None, One, Several, Failed };

    PlateSearch(platform::data::Recordset& rs, QComboBox* serialBox, QComboBox* engineBox)
        : rs_(rs), serials_(serialBox), engines_(engineBox)
    {
    }

    // Enter in the plate box: the serial box's list is emptied, then the plate looked up. One
    // match leaves the record set on it; several fill the serial list (a NULL serial adds
    // nothing) and give the serial box the focus.
    Match plateEntered(const QString& plate);

    // Enter in the serial box: the plate looked up again. Several matches empty the engine box
    // and fill its list with their engine numbers, then give it the focus; One leaves the record
    // set on the motorcycle.
    Match serialEntered(const QString& plate);

private:
    // The plate looked up; several matches fill `box` with their `column` (a NULL adds
    // nothing) and give it the focus.
    Match offer(const QString& plate, QComboBox* box, const QString& column);

    platform::data::Recordset& rs_;
    QComboBox* serials_;
    QComboBox* engines_;
};

} // namespace dispatch
