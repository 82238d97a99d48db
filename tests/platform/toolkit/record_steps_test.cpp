#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/text_list.h"
#include "support/scripted_prompter.h"
#include "support/store_fixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace platform::toolkit;
using platform::data::Recordset;
using velmar_test::StoreTest;

namespace {

using RecordSteps = StoreTest;

QStringList items(const QComboBox& box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

// A list filled from the store: coded items in the query's order, rows with a NULL left out,
// the typed text kept and no row chosen; an open set is closed first.
TEST_F(RecordSteps, FillingAListKeepsTheTypedTextAndSkipsNullRows)
{
    stores.insert(QStringLiteral("color"), {{"color_code", "02"}, {"color_name", "مشكي"}});
    stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QVariant()}});
    stores.insert(QStringLiteral("color"), {{"color_code", "03"}, {"color_name", "سفيد"}});
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    rs.Open(QStringLiteral("select * from color"));

    QComboBox box;
    box.setEditable(true);
    box.setEditText(QStringLiteral("typed"));
    fillListSkippingFailures(&box, rs, QStringLiteral("select * from color order by color_code"),
                             QStringLiteral("color_code"), QStringLiteral("color_name"), 4);
    EXPECT_EQ(items(box), (QStringList{QStringLiteral("02    مشكي"), QStringLiteral("03    سفيد")}));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QStringLiteral("typed"));

    QComboBox codes;
    fillListSkippingFailures(&codes, rs, QStringLiteral("select * from color order by color_code"),
                             QStringLiteral("color_code"));
    EXPECT_EQ(items(codes), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));

    QComboBox none; // a query that cannot run adds nothing and throws nothing, and is told
    ScriptedPrompter prompter;
    prompter.answer(1);
    fillListSkippingFailures(&none, rs, QStringLiteral("select * from no_such_table"), QStringLiteral("x"));
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(prompter.boxes().size(), 1);
}

// A long list is filled from a stream, not a record set, with the very items the record set's
// fill gives: whole numbers, reals and texts as the set shows them, NULL rows left out, the typed
// text kept; a query that cannot run leaves the list as it was, and is told.
TEST_F(RecordSteps, ALongListHoldsTheItemsARecordSetWouldGive)
{
    stores.insert(QStringLiteral("color"), {{"color_code", "02"}, {"color_name", "مشكي"}});
    stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QVariant()}});
    stores.insert(QStringLiteral("color"), {{"color_code", "03"}, {"color_name", "سفيد"}});
    struct Case {
        const char* sql;
        const char* code;
        const char* name;
        int blanks;
        QStringList items;
    };
    const QList<Case> cases = {
        {"select * from color order by color_code", "color_code", "color_name", 4, {"02    مشكي", "03    سفيد"}},
        {"select * from color order by color_code", "COLOR_CODE", "", 0, {"01", "02", "03"}},
        {"select cast(color_code as integer) as n, 2.5 as r, null as z from color order by n", "n", "r", 1,
         {"1 2.5", "2 2.5", "3 2.5"}},
        {"select color_code from color order by color_code", "color_code", "no_such_field", 0, {}},
        {"select color_code from color where color_name is null", "color_code", "", 0, {"01"}},
        {"select z from (select null as z)", "z", "", 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        Recordset rs;
        prepareSkippingFailures(rs, stores.sql());
        QComboBox byRecordset;
        fillListSkippingFailures(&byRecordset, rs, QString::fromUtf8(k.sql), QString::fromUtf8(k.code),
                                 QString::fromUtf8(k.name), k.blanks);
        QComboBox list;
        list.setEditable(true);
        useLongList(&list);
        list.setEditText(QStringLiteral("typed"));
        fillLongListSkippingFailures(&list, stores.sql(), QString::fromUtf8(k.sql), QString::fromUtf8(k.code),
                                     QString::fromUtf8(k.name), k.blanks);
        EXPECT_EQ(items(list), k.items);
        EXPECT_EQ(items(list), items(byRecordset));
        EXPECT_EQ(list.currentIndex(), -1);
        EXPECT_EQ(list.currentText(), QStringLiteral("typed"));
    }

    QComboBox kept;
    useLongList(&kept);
    AddItems(&kept, QStringList{QStringLiteral("9")});
    ScriptedPrompter prompter;
    prompter.answer(1);
    fillLongListSkippingFailures(&kept, stores.sql(), QStringLiteral("select * from no_such_table"), QStringLiteral("x"));
    EXPECT_EQ(items(kept), QStringList{QStringLiteral("9")});
    EXPECT_EQ(prompter.boxes().size(), 1);
}

// Each helper does on a failure what its name says.
TEST_F(RecordSteps, FailuresDoWhatTheNamesSay)
{
    stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QVariant()}});
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    EXPECT_TRUE(foundOrThrow(rs, QStringLiteral("select * from color")));
    EXPECT_EQ(textOrThrow(rs, QStringLiteral("color_code")), QStringLiteral("01"));
    EXPECT_THROW(textOrThrow(rs, QStringLiteral("color_name")), platform::Failure);
    EXPECT_EQ(textOrEmpty(rs, QStringLiteral("color_name")), QString());
    EXPECT_FALSE(foundOrThrow(rs, QStringLiteral("select * from color where color_code = '9'")));
    EXPECT_FALSE(foundOrUnknown(rs));
    EXPECT_THROW(foundOrThrow(rs, QStringLiteral("select * from no_such_table")), platform::Failure);
    EXPECT_TRUE(foundOrUnknown(rs)) << "a closed set counts as found";
}

} // namespace
