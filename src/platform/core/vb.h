#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

// The VB routines the windows and reports lean on, each implemented once.
namespace vb {

double Val(const QString& text);
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1); // start is 1-based
int Len(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);

// Banker's rounding (half to even), as VB's CInt/CLng/Round.
double Round(double x, int digits = 0);
// Throw platform::Failure on text that is not a number or on overflow.
int16_t CInt(const QVariant& v);
int32_t CLng(const QVariant& v);
bool IsNumeric(const QString& s);

QString Str(double n);  // " 5" for non-negative numbers
QString CStr(double n); // "5"
QString CStr(const QVariant& v);

// Format(n, "#,##0") and the like: thousands grouped with ",", an optional ";"-section for
// negatives, an optional fixed number of decimals ("#,##0.00"); digit places with literals
// between them ("##/##/##") take the digits from the right.
QString Format(double n, const QString& pattern);

// Persian and Arabic-Indic digits become ASCII digits; other characters are kept.
QString asciiDigits(const QString& s);

} // namespace vb
