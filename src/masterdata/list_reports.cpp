/*
 * Defines four list reports that differ only in their data. Each constructor hands Report_Base a
 * report name and a fixed SELECT sorted by the table's code, then describes the title, the
 * measures and the columns in one addList call. No method is overridden, so starting a run and
 * reading the rows are left to Report_Base.
 */
#include "masterdata/list_reports.h"

namespace masterdata {

using platform::report::Align;

namespace {
// Heads the first column of all four reports; that column names no database column.
const QString kRowHeading = QStringLiteral("رديف");
} // namespace

ActiveReport5::ActiveReport5()
    : Report_Base(QStringLiteral("ActiveReport5"), QStringLiteral("SELECT * FROM Produce ORDER BY Pro_Code"))
{
    // SELECT * already brings every column of Produce, so showing one more takes only another
    // entry here, under a field name this report does not use yet.
    addList({QStringLiteral("گزارش محصول"), 8925, 1710, 450, 360,
             {
                 {kRowHeading, "Field1", {}, 708},
                 {QStringLiteral("نام محصول"), "Field2", "Pro_Name", 1559, Align::Right},
                 {QStringLiteral("كد محصول"), "Field3", "Pro_Code", 1418},
                 {QStringLiteral("حساب تفصيلي"), "Field4", "Tafsili", 1417},
                 {QStringLiteral("كد شماره گزاري"), "Field5", "nombering_code", 1559},
             }});
}

ActiveReport7::ActiveReport7()
    : Report_Base(QStringLiteral("ActiveReport7"), QStringLiteral("SELECT * FROM Design ORDER BY Design_Code"))
{
    // The name is printed before the code, although the rows are sorted by the code.
    addList({QStringLiteral("گزارش طرح ها"), 8955, 1575, 435, 360,
             {
                 {kRowHeading, "Field1", {}, 708},
                 {QStringLiteral("طرح"), "Field2", "Design_Name", 1418, Align::Right},
                 {QStringLiteral("كدطرح"), "Field3", "Design_Code", 1559},
             }});
}

ActiveReport8::ActiveReport8()
    : Report_Base(QStringLiteral("ActiveReport8"), QStringLiteral("SELECT * FROM Rahvar ORDER BY Rahvar_Code"))
{
    // Field names start again at Field1 in each report; they tell fields apart only within their
    // own report.
    addList({QStringLiteral("گزارش راهنمايي و رانندگي"), 8940, 1575, 435, 360,
             {
                 {kRowHeading, "Field1", {}, 708},
                 {QStringLiteral("نام راهور"), "Field2", "rahvar_name", 1276, Align::Right},
                 {QStringLiteral("كد راهور"), "Field3", "rahvar_code", 1275},
             }});
}

ActiveReport14::ActiveReport14()
    : Report_Base(QStringLiteral("ActiveReport14"), QStringLiteral("SELECT * FROM serial ORDER BY serial_Code"))
{
    // Has to run before the field() call below, which finds Field2 by the name given here.
    addList({QStringLiteral("گزارش سريال پلاكها"), 10545, 1575, 450, 0,
             {
                 {kRowHeading, "Field1", {}, 708},
                 {QStringLiteral("سريال"), "Field2", "serial_name", 1276},
                 {QStringLiteral("كد سريال"), "Field3", "serial_code", 1276},
                 {QStringLiteral("استان"), "Field4", "ostan", 2693, Align::Right},
                 {QStringLiteral("شهر"), "Field5", "City_Name", 1417, Align::Right},
                 {QStringLiteral("رئيس شماره گذاري"), "Field6", "Officer", 3118, Align::Right},
             }});
    // A series prints whole, as it does on a plate.
    field(QStringLiteral("Field2")).setUnbroken(true);
}

VELMAR_REPORT(ActiveReport5);
VELMAR_REPORT(ActiveReport7);
VELMAR_REPORT(ActiveReport8);
VELMAR_REPORT(ActiveReport14);

} // namespace masterdata
