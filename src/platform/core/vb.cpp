/*
 * Provides string, number and formatting functions with Visual Basic's names and conventions, such
 * as positions counted from 1. The strict conversions CInt and CLng go through toNumber and Round
 * and throw platform::Failure on null, non-numeric or too large input, whereas Val reads what it
 * can and otherwise gives 0. Format first offers the number to digitPlaces and does the ordinary
 * decimals and grouping itself only when that returns a null text.
 */
#include "platform/core/vb.h"
#include "platform/core/failure.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vb {

// Reading stops at the first character that does not fit, and what was read so far counts: "12abc"
// gives 12, "1 234" gives 1234, "-3.5.1" gives -3.5. Exponents are not read, so "1e5" gives 1.
double Val(const QString& text)
{
    // Leading blanks skipped, blanks inside the number ignored, one sign, digits, one point.
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString digits;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t')
            continue;
        if (c >= u'0' && c <= u'9') {
            digits += c;
        } else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    // Without a digit there is nothing to convert, so "", "-" and "." give 0.
    if (digits.isEmpty() || digits == u".")
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok)
        return 0.0;
    return negative ? -v : v;
}

// Strips only the space character; tabs and line breaks stay.
QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int j = s.size();
    while (j > 0 && s[j - 1] == u' ')
        --j;
    return s.left(j);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

// QString::left returns the whole string for a negative count, so counts below 1 are answered here
// with an empty text.
QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

// start counts from 1 and a negative length means the rest of the text: Mid("abcdef", 2, 3) gives
// "bcd".
QString Mid(const QString& s, int start, int length)
{
    if (start < 1)
        throw platform::Failure(QStringLiteral("Mid: start must be 1 or more"));
    return s.mid(start - 1, length < 0 ? -1 : length);
}

int Len(const QString& s) { return int(s.size()); }
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other values go to the
// nearest.
double Round(double x, int digits)
{
    const double scale = std::pow(10.0, digits);
    const double y = x * scale;
    // nearbyint uses the current rounding mode, which is round-half-to-even by default.
    double r = std::nearbyint(y);
    // Guard against values like 2.5000000001 caused by the scaling.
    if (std::fabs(y - std::trunc(y)) != 0.5)
        r = std::round(y);
    return r / scale;
}

bool IsNumeric(const QString& s)
{
    const QString t = Trim(s);
    if (t.isEmpty())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// The common entry of CInt and CLng: what names the caller in the error text. Strings are trimmed
// and must be a number as a whole, so "12a" throws where Val would give 12.
static double toNumber(const QVariant& v, const char* what)
{
    if (!v.isValid() || v.isNull())
        throw platform::Failure(QStringLiteral("%1: invalid use of Null").arg(QLatin1String(what)));
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = Trim(v.toString());
        d = t.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok)
        throw platform::Failure(QStringLiteral("%1: type mismatch (%2)").arg(QLatin1String(what), v.toString()));
    return d;
}

int16_t CInt(const QVariant& v)
{
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and overflows.
    const double r = Round(toNumber(v, "CInt"));
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw platform::Failure(QStringLiteral("CInt: overflow (%1)").arg(r));
    return int16_t(r);
}

int32_t CLng(const QVariant& v)
{
    const double r = Round(toNumber(v, "CLng"));
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw platform::Failure(QStringLiteral("CLng: overflow (%1)").arg(r));
    return int32_t(r);
}

QString CStr(double n)
{
    // A whole number below 1e15 is printed in full through qint64, without an exponent; others get
    // up to 15 significant digits.
    if (n == std::trunc(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

// The leading space holds the place of the sign: 5 gives " 5", -5 gives "-5".
QString Str(double n) { return n >= 0 ? u' ' + CStr(n) : CStr(n); }

QString CStr(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

namespace {

// A whole-number pattern with literal characters between its digit places ("##/##/##" for a
// birth date typed as 600512): the digits fill the places from the right, digits left over go
// before the first place, "0" places show a zero where no digit is left and "#" places nothing.
// Returns a null text for any other pattern.
QString digitPlaces(double n, const QString& format)
{
    QString pat = format;
    bool negSection = false;
    if (const int semi = int(pat.indexOf(u';')); semi >= 0) {
        // The second section is used only for a negative number and only if it has text; it then
        // replaces the minus sign.
        negSection = n < 0 && semi + 1 < pat.size();
        pat = negSection ? pat.mid(semi + 1) : pat.left(semi);
    }
    if (pat.contains(u'.') || pat.contains(u','))
        return {};
    const qsizetype first = pat.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    const qsizetype last = pat.lastIndexOf(QRegularExpression(QStringLiteral("[#0]")));
    if (first < 0)
        return {};
    bool literalInside = false;
    for (qsizetype i = first; i <= last; ++i)
        literalInside = literalInside || (pat[i] != u'#' && pat[i] != u'0');
    // Without a literal between the places this is an ordinary pattern, left to Format.
    if (!literalInside)
        return {};
    const double r = vb::Round(std::fabs(n));
    // Zero has no digits here, so "#" places stay blank and "0" places fill up.
    QString digits = r == 0 ? QString() : QString::number(r, 'f', 0);
    QString out;
    // From right to left, 512 in "00/00/00" gives "00/05/12", and in "##/##/##" it gives "/5/12",
    // as literals are kept even where no digit is left.
    for (qsizetype i = last; i >= first; --i) {
        const QChar c = pat[i];
        if (c != u'#' && c != u'0') {
            out.prepend(c);
            continue;
        }
        if (!digits.isEmpty()) {
            out.prepend(digits.back());
            digits.chop(1);
        } else if (c == u'0') {
            out.prepend(u'0');
        }
    }
    // 1234567 in "##/##/##" gives "123/45/67".
    out.prepend(digits); // more digits than places
    if (n < 0 && !negSection && r != 0)
        out.prepend(u'-');
    return pat.left(first) + out + pat.mid(last + 1);
}

} // namespace

QString Format(double n, const QString& pattern)
{
    if (const QString places = digitPlaces(n, pattern); !places.isNull())
        return places;
    QString pat = pattern;
    const int semi = pat.indexOf(u';');
    bool negSection = false;
    if (semi >= 0) {
        if (n < 0) {
            pat = pat.mid(semi + 1);
            negSection = true;
        } else {
            pat = pat.left(semi);
        }
    }
    const int dot = pat.indexOf(u'.');
    int decimals = 0;
    if (dot >= 0) {
        // Both "0" and "#" after the point count as fixed decimals, so "0.##" shows 1.5 as "1.50".
        for (int i = dot + 1; i < pat.size() && (pat[i] == u'0' || pat[i] == u'#'); ++i)
            ++decimals;
    }
    const bool group = pat.contains(u',');
    const double a = negSection ? std::fabs(n) : n;
    const double r = Round(a, decimals);
    QString digits = QString::number(std::fabs(r), 'f', decimals);
    QString intPart = dot >= 0 && decimals > 0 ? digits.section(u'.', 0, 0) : digits;
    QString frac = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    if (group) {
        // Goes leftwards, so an inserted comma does not shift the places still to come: 1234567
        // becomes 1234,567 and then 1,234,567.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString body = intPart + (decimals > 0 ? u'.' + frac : QString());
    // The sign is judged on the rounded value, so -0.001 with two decimals shows as 0.00 without a
    // minus.
    if (r < 0 && !negSection)
        body.prepend(u'-');
    // Literal text of the section around the number placeholder.
    int first = -1, last = -1;
    for (int i = 0; i < pat.size(); ++i) {
        if (pat[i] == u'#' || pat[i] == u'0' || pat[i] == u',' || pat[i] == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without placeholders is returned as it stands, and the number does not appear.
    if (first < 0)
        return pat;
    return pat.left(first) + body + pat.mid(last + 1);
}

// Maps the Persian (U+06F0 on) and Arabic-Indic (U+0660 on) digits to 0 to 9 and keeps other
// characters, so the length never changes.
QString asciiDigits(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

} // namespace vb
