// The clash finder on small pages: what counts as printed over, and what only comes near.
#include "print_clashes.h"

#include <gtest/gtest.h>

using namespace prints_test;
using platform::report::Page;

namespace {

// The kind is left at its default, which clashes treats as a text. Alignment is to the right
// unless given, so a case can print two overlapping boxes from opposite ends by aligning one left.
PageItem text(const char* name, const QString& t, QRectF box, Qt::Alignment align = Qt::AlignRight | Qt::AlignTop)
{
    PageItem it;
    it.name = QString::fromLatin1(name);
    it.text = t;
    it.rect = box;
    it.align = align;
    it.font.pointSize = 10;
    return it;
}

PageItem rule(const char* name, QLineF l)
{
    PageItem it;
    it.kind = PageItem::Kind::Line;
    it.name = QString::fromLatin1(name);
    it.line = l;
    return it;
}

} // namespace

TEST(PrintClashes, CountWhatPrintsNotTheBoxes)
{
    // In the first two cases Field23 spans 2835 to 3685 and prints from the right, Field24 spans
    // 2551 to 3543 and prints from the left, so the boxes share 708 units. The long number and the
    // serial meet there, while 12 and 7 stay at the far ends.
    const QString number = QStringLiteral("12340137"), serial = QStringLiteral("ايران 11");
    const struct {
        const char* what;
        QVector<PageItem> items;
        QStringList found;
    } cases[] = {
        {"two boxes sharing a cell, the texts meeting",
         {text("Field23", number, {2835, 0, 850, 283}), text("Field24", serial, {2551, 0, 992, 283}, Qt::AlignLeft)},
         {QStringLiteral("page 1: Field23 «12340137» over Field24 «ايران 11»")}},
        {"boxes that overlap, texts far apart",
         {text("Field23", QStringLiteral("12"), {2835, 0, 850, 283}), text("Field24", QStringLiteral("7"), {2551, 0, 992, 283}, Qt::AlignLeft)},
         {}},
        {"a number in a sentence's wide blank",
         {text("Label9", QStringLiteral("تعداد            فقره"), {0, 0, 4000, 300}, Qt::AlignHCenter | Qt::AlignTop),
          text("Field30", QStringLiteral("12"), {1850, 0, 300, 300}, Qt::AlignHCenter | Qt::AlignTop)},
         {}},
        {"a rule through the words",
         {text("Label1", serial, {0, 0, 2000, 400}), rule("Line3", {0, 150, 2000, 150})},
         {QStringLiteral("page 1: Label1 «ايران 11» struck by Line3")}},
        {"a rule under the box",
         {text("Label1", QStringLiteral("12340137"), {0, 0, 2000, 400}), rule("Line3", {0, 420, 2000, 420})},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageModel m;
        m.pages.push_back(Page{{11906, 16838}, c.items});
        // Whole lists are compared, so a clash too many fails as well as a missing one.
        EXPECT_EQ(clashes(m), c.found);
    }
}

TEST(PrintClashes, AClashTheLayoutMeansIsLeftOut)
{
    PageModel m;
    m.pages.push_back(Page{{11906, 16838}, {text("A", QStringLiteral("12340137"), {0, 0, 2000, 300}), text("B", QStringLiteral("12340137"), {0, 0, 2000, 300})}});
    // Both texts fill the same box, which gives one clash and not two, since a pair is looked at
    // once, with the earlier item first. That is why the filter below can ask for A and then B.
    EXPECT_EQ(clashes(m).size(), 1);
    EXPECT_TRUE(clashes(m, [](const PageItem& a, const PageItem& b) { return a.name == "A" && b.name == "B"; }).isEmpty());
}
