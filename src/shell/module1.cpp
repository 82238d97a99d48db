/*
 * Defines the strings, the report code and the two database connections that the program shares,
 * along with helpers for the Enter key and for dates. The connections are made on first call and
 * handed out by reference, so callers work on the same object. Dates pass from text to QDate to
 * Jalali text.
 */
#include "shell/module1.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_codes.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"

#include <QCalendar>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace shell {

QString Mdb_Path;
QString Company_Title;
QString Jet_ConnStr;
QString User_Name;
QString User_Pass;
QString Dao_Connect;
QString Today_Date;
QString Rahvar_Name;
QString Branch_Choice;
QString Sql_ConnStr;
QString Export_Sql;
QString Manager_Name;
int16_t Report_Code = 0;

platform::data::Connection& Sql_Conn()
{
    static platform::data::Connection conn;
    return conn;
}

platform::data::Connection& Mdb_Conn()
{
    static platform::data::Connection conn;
    return conn;
}

void Enter_Next(int KeyAscii, QWidget* next, QWidget*)
{
    if (KeyAscii == platform::toolkit::vbKeyReturn)
        platform::toolkit::setFocusTo(next);
}

void enterMovesOn(const QList<std::pair<QWidget*, QWidget*>>& steps)
{
    // Copies the target pointer into the handler, which outlives this loop and its variables.
    for (const auto& [from, to] : steps)
        platform::toolkit::onKeyPress(from, [next = to](int& k) { Enter_Next(k, next); });
}

void Enter_Select(int KeyAscii, QWidget* control)
{
    if (KeyAscii != platform::toolkit::vbKeyReturn)
        return;
    // Guarded separately, so a refused focus move does not stop the selection below.
    platform::toolkit::attempt([&] { platform::toolkit::setFocusTo(control); });
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setCursorPosition(0);
        // A combo box without an edit line has no text to select and is left alone.
        box->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    }
}

QString Persian_Date(const QDate& date)
{
    if (!date.isValid())
        throw platform::Failure(QStringLiteral("Persian_Date: not a date"));
    // 21 March 2021 becomes 1400/01/01; the zero padding makes text order equal date order for
    // four-digit years.
    const auto p = QCalendar(QCalendar::System::Jalali).partsFromDate(date);
    return QStringLiteral("%1/%2/%3")
        .arg(p.year, 4, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'));
}

QString Persian_Date(const QString& text)
{
    // Month comes first: "3/21/2021" is accepted, "21/3/2021" throws.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        throw platform::Failure(QStringLiteral("Persian_Date: '%1' is not a date").arg(text));
    return Persian_Date(d);
}

QString shortDate(const QDate& date) { return date.toString(QStringLiteral("M/d/yyyy")); }

} // namespace shell
