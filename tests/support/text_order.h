#pragma once
// Texts whose order the files give by their letters' numbers (SQLite compares UTF-8 byte by
// byte), where a server sorting by a language's rules (fa-IR, en-US) gives another: Persian-only
// letters against the Arabic ي and ك, Latin capitals against small letters, digits, spaces and
// signs. Each list is in the files' order.
#include <QStringList>

namespace velmar_test {

// Names (TEXT): digits, capitals, small letters, then the Arabic letters by number, the Persian
// پ چ ژ ک گ ی after them all; a space before a digit.
inline const QStringList kNamesInFilesOrder = {
    QStringLiteral("1000"),      QStringLiteral("200"),     QStringLiteral("Bmx"),   QStringLiteral("Zip"),
    QStringLiteral("apache"),    QStringLiteral("cbr"),     QStringLiteral("آريا"),  QStringLiteral("بهار"),
    QStringLiteral("كوير"),      QStringLiteral("ولمار 150"), QStringLiteral("ولمار125"), QStringLiteral("يزد"),
    QStringLiteral("پرشيا"),     QStringLiteral("چابك"),    QStringLiteral("ژيان"),  QStringLiteral("کوير"),
    QStringLiteral("گلرنگ"),     QStringLiteral("یاس"),
};

// Codes (TEXT COLLATE NOCASE): as the names, capitals read as small letters, so "_" comes after
// the digits and before every letter.
inline const QStringList kCodesInFilesOrder = {
    QStringLiteral("0012"), QStringLiteral("101"), QStringLiteral("_7"), QStringLiteral("K10"), QStringLiteral("k2"),
    QStringLiteral("ك4"),   QStringLiteral("ي5"),  QStringLiteral("پ1"), QStringLiteral("ک3"),  QStringLiteral("ی6"),
};

// A list's items in another order, as a clerk types them in: every other one from the end.
inline QStringList shuffled(const QStringList& inOrder)
{
    QStringList out;
    for (qsizetype i = inOrder.size() - 1; i >= 0; i -= 2)
        out << inOrder[i];
    for (qsizetype i = inOrder.size() % 2 == 0 ? 0 : 1; i < inOrder.size(); i += 2)
        out << inOrder[i];
    return out;
}

} // namespace velmar_test
