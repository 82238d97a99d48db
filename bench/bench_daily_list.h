#pragma once
// The daily production list (ActiveReport10, by production date) over the year 1403, as the
// production filter window leaves its bounds: shared by the benchmarks that show it.
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/toolkit/forms.h"
#include "reports/filters/filter_kit.h"
#include "reports/management/daily_production.h"
#include "shell/module1.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <benchmark/benchmark.h>

// The production filter's bounds for one year, every document, by document.
inline const filters::DateDocBounds kYearBounds{
    {.date1 = "1403/01/01", .date2 = "1403/12/29", .doc1 = "000000", .doc2 = "999999"}, 3};

// The list's statement for that year.
inline QString yearListSql() { return management::ActiveReport10::dailySql(26, kYearBounds); }

// The production filter as a user leaves it for the year, and the list's code.
inline void typeYearBounds()
{
    shell::Sql_ConnStr = QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana");
    shell::Company_Title = QStringLiteral("شركت نمونه موتور");
    shell::Report_Code = 26;
    auto& form20 = platform::toolkit::forms::get(QStringLiteral("Form20"));
    const QList<std::pair<const char*, QString>> boxes{{"Text1", kYearBounds.date1},
                                                       {"Text2", kYearBounds.date2},
                                                       {"Text3", kYearBounds.doc1},
                                                       {"Text4", kYearBounds.doc2}};
    for (const auto& [name, text] : boxes) {
        auto* edit = form20.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (auto* date = qobject_cast<filters::BoundDateBox*>(edit))
            date->setText(text);
        else
            edit->setText(text);
    }
}

// What the clerk waits for: the list shown in its viewer with page 1 painted. The viewer is
// left open; the pages laid out so far are returned.
inline int showYearListFirstPage(platform::report::Report& r)
{
    r.Show();
    platform::report::ReportViewer* v = r.viewer();
    const QImage first = v->renderPage(0, 1.0);
    benchmark::DoNotOptimize(first.constBits());
    return v->pageCount();
}

// Closes what showYearListFirstPage left open.
inline void closeYearList(platform::report::Report& r)
{
    if (platform::report::ReportViewer* v = r.viewer())
        v->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
