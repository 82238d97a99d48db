#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

namespace platform::data {
class Connection;
}

// The state every window and report shares for the whole run, and the three common routines.
namespace shell {

extern QString Mdb_Path;
extern QString Company_Title;
extern QString Jet_ConnStr;
extern QString User_Name;
extern QString User_Pass;
extern QString Dao_Connect;
extern QString Today_Date;
extern QString Rahvar_Name;
extern QString Branch_Choice;
extern QString Sql_ConnStr;
extern QString Export_Sql;
extern QString Manager_Name; // the managing director's name from the installation's particulars, set at start
extern int16_t Report_Code;

// Created on first use, open for the rest of the run once the main window has opened them.
platform::data::Connection& Sql_Conn();
platform::data::Connection& Mdb_Conn();

// Enter (13) moves the focus to `next`; any other key does nothing. A focus move to a hidden or
// disabled control throws platform::Failure for the calling handler's mode to deal with.
void Enter_Next(int KeyAscii, QWidget* next, QWidget* self = nullptr);

// Enter in each first control moves the focus to its second, as Enter_Next does.
void enterMovesOn(const QList<std::pair<QWidget*, QWidget*>>& steps);

// Like Enter_Next, then selects the control's whole text; every step is skipped when it fails.
void Enter_Select(int KeyAscii, QWidget* control);

// The Persian date text (yyyy/mm/dd) of a Gregorian date in the short date form "M/d/yyyy".
// Throws platform::Failure on a text that is not such a date.
QString Persian_Date(const QString& shortDate);
QString Persian_Date(const QDate& date);

// The system's short date form of a Gregorian date: M/d/yyyy.
QString shortDate(const QDate& date);

} // namespace shell
