#pragma once
// Running the management reports over fresh stores: the bounds the filter window stores, rows
// of the register, and the text of the report's PDF.
#include "masterdata/report_fixture.h"

#include "support/scripted_prompter.h"

#include "platform/report/render.h"
#include "platform/toolkit/forms.h"
#include "reports/filters/filter_kit.h"
#include "support/waits.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace management_test {

using namespace report_test;

class ManagementTest : public ReportTest {
protected:
    // The `Filter` row as the filter window leaves it: open bounds, then these.
    void setFilter(const QVariantMap& bounds)
    {
        QVariantMap row{{"date1", "00/00/00"}, {"date2", "99/99/99"}, {"kandid1", "0000"}, {"kandid2", "9999"},
                        {"order1", "0000"},     {"order2", "9999"},    {"pro1", "0"},       {"pro2", "9999"},
                        {"bar1", "0000"},       {"bar2", "9999"},      {"doc1", "000000"},  {"doc2", "999999"}};
        for (auto it = bounds.begin(); it != bounds.end(); ++it)
            row[it.key()] = it.value();
        stores.sql().execute(QStringLiteral("delete from Filter"));
        stores.insert(QStringLiteral("Filter"), row);
    }

    // Texts standing in a filter window's boxes when its report starts ("Form19", {"Text1", ...}).
    void setBoxes(const char* window, const QList<std::pair<const char*, QString>>& texts)
    {
        auto& w = forms::get(QString::fromLatin1(window));
        for (const auto& [name, text] : texts) {
            auto* edit = ui::find<QLineEdit>(&w, QString::fromLatin1(name));
            if (auto* date = qobject_cast<filters::BoundDateBox*>(edit))
                date->setText(text);
            else
                edit->setText(text);
        }
    }

    // Opens the report as the filter window does: Report_Code, the printed date range, Show.
    Report& open(const QString& name, int16_t code, const QString& date1 = {}, const QString& date2 = {})
    {
        shell::Report_Code = code;
        Report* r = reports::get(name);
        if (!r)
            throw std::runtime_error("report not registered: " + name.toStdString());
        if (!date1.isEmpty() && r->hasControl(QStringLiteral("Field9"))) {
            r->field(QStringLiteral("Field9")).setText(date1);
            r->field(QStringLiteral("Field10")).setText(date2);
        }
        r->Show();
        return *r;
    }

    // The report's pages as a PDF reads them (presentation forms folded back).
    QString pdfText(Report& r)
    {
        const QString path = pdfDir.filePath(r.name() + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(writePdf(r.pageModel(), path, r.title(), &error)) << error.toStdString();
        // Kept for a look when asked for.
        if (const QString keep = qEnvironmentVariable("VELMAR_KEEP_PDF"); !keep.isEmpty()) {
            const QString kept = keep + QLatin1Char('/') + r.name() + QStringLiteral(".pdf");
            QFile::remove(kept);
            QFile::copy(path, kept);
        }
        return velmar_test::pdfText(path);
    }

    // Adds one motorcycle to the register.
    void addMotor(const QVariantMap& row) { stores.insert(QStringLiteral("daily_make"), row); }

    // Every box the reports show is expected by the test.
    ScriptedPrompter prompter;
    QTemporaryDir pdfDir;
};

} // namespace management_test
