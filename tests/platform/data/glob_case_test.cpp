// GLOB tells a letter's cases apart on both stores, a code column's too (the server compares
// its codes without case elsewhere).
#include "platform/data/recordset.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;

namespace {

class GlobOnStore : public velmar_test::StoreTest {};

TEST_F(GlobOnStore, TellsCasesApartOnACodeColumn)
{
    // The three codes are stored in this order and read back by rowid, which fixes the order of
    // the joined text, as in "A12,B5".
    for (const char* no : {"A12", "a34", "B5"})
        stores.insert(u"daily_make"_s, {{u"motor_No"_s, QString::fromLatin1(no)}});
    // In the range pattern [a-b] both ends are small letters, so a34 matches while A12 and B5 must
    // not.
    const struct {
        const char* where;
        const char* motors;
    } cases[] = {
        {"motor_No GLOB 'a*'", "a34"},
        {"motor_No GLOB 'A*'", "A12"},
        {"motor_No NOT GLOB 'a*'", "A12,B5"},
        {"motor_No GLOB '[a-b]*'", "a34"},
        {"motor_No GLOB '?34'", "a34"},
        {"motor_No NOT GLOB '*[^0-9]*'", ""},
    };
    for (const auto& c : cases) {
        Recordset rs;
        rs.Open(u"SELECT motor_No FROM daily_make WHERE "_s + QString::fromLatin1(c.where) + u" ORDER BY rowid"_s,
                stores.sql());
        QStringList motors;
        // Values are gathered before comparing, so a row too many, one missing or a wrong order
        // all fail the same check.
        for (; !rs.Eof(); rs.MoveNext())
            motors << rs.Fields(0).Value().toString();
        EXPECT_EQ(motors.join(u','), QString::fromLatin1(c.motors)) << c.where;
    }
}

} // namespace
