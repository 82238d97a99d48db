#pragma once
// Running the master-data reports over fresh stores, with the shared state the main window sets.
#include "support/store_fixture.h"
#include "support/ui.h"

#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace report_test {

using namespace platform::report;
namespace reports = platform::report::reports;

inline const QString kCompany = QStringLiteral("شركت نمونه موتور");

class ReportTest : public velmar_test::StoreTest {
protected:
    void SetUp() override
    {
        saved_ = {shell::Sql_ConnStr, shell::Company_Title, shell::Export_Sql, shell::Branch_Choice};
        savedCode_ = shell::Report_Code;
        shell::Sql_ConnStr = velmar_test::texts::SqlConnStr;
        shell::Company_Title = kCompany;
        shell::Export_Sql.clear();
        // The export window's stand-in: records what "To Excell" hands over.
        setExportHook([this](const QString& sql) { exported << sql; });
    }
    void TearDown() override
    {
        setExportHook({});
        reports::unloadAll();
        QApplication::processEvents();
        shell::Sql_ConnStr = saved_[0];
        shell::Company_Title = saved_[1];
        shell::Export_Sql = saved_[2];
        shell::Branch_Choice = saved_[3];
        shell::Report_Code = savedCode_;
    }

    // Opens a report by name as the main window's menu does.
    Report& show(const QString& name)
    {
        Report* r = reports::get(name);
        if (!r)
            throw std::runtime_error("report not registered: " + name.toStdString());
        r->Show();
        return *r;
    }

    // Presses a tool on the report's viewer toolbar.
    static void press(Report& r, const QString& tool)
    {
        QAction* a = r.viewer() ? r.viewer()->toolAction(tool) : nullptr;
        ASSERT_NE(a, nullptr) << tool.toStdString();
        a->trigger();
    }

    QStringList exported;

private:
    QStringList saved_;
    int16_t savedCode_ = 0;
};

// The table of a page as the layout must draw it: the headings read right to left as given,
// each over its own Detail field, and every field boxed between vertical rules that run on
// through the heading row, with no rule cutting a box.
inline void expectRuledColumns(const Page& page, const QStringList& headings, const QStringList& fields)
{
    QVector<const PageItem*> heads;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text && it.section == QLatin1String("PageHeader") && headings.contains(it.text))
            heads << &it;
    std::sort(heads.begin(), heads.end(), [](auto* a, auto* b) { return a->rect.left() > b->rect.left(); });
    QStringList order;
    for (auto* h : heads)
        order << h->text;
    ASSERT_EQ(order, headings);

    QSet<int> headerRules, detailRules;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Line && it.line.x1() == it.line.x2())
            (it.section == QLatin1String("Detail") ? detailRules : headerRules) << qRound(it.line.x1());
    EXPECT_EQ(headerRules, detailRules);
    ASSERT_EQ(fields.size(), headings.size());
    for (int i = 0; i < fields.size(); ++i) {
        auto items = page.find(fields[i]);
        ASSERT_FALSE(items.isEmpty()) << fields[i].toStdString();
        const QRectF r = items.first()->rect;
        EXPECT_EQ(qRound(r.left()), qRound(heads[i]->rect.left())) << fields[i].toStdString();
        EXPECT_EQ(qRound(r.right()), qRound(heads[i]->rect.right())) << fields[i].toStdString();
        EXPECT_TRUE(detailRules.contains(qRound(r.left())) && detailRules.contains(qRound(r.right())))
            << fields[i].toStdString() << " is not between rules";
        for (int x : detailRules)
            EXPECT_FALSE(x > qRound(r.left()) && x < qRound(r.right())) << fields[i].toStdString();
    }
}

} // namespace report_test
