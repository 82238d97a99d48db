#pragma once
// Running the statistics reports and letters over fresh stores as the menu and the report filter
// window open them, and reading their PDF back.
#include "masterdata/report_fixture.h"
#include "support/scripted_prompter.h"

#include "platform/report/render.h"
#include "shell/demo_data.h"
#include "support/waits.h"

#include <QDir>
#include <QProcess>

namespace stat_test {

using namespace report_test;

class StatTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        shell::Mdb_Conn().Close();
        shell::Mdb_Conn().setProvider(velmar_test::texts::MdbConn);
        shell::Mdb_Conn().Open();
        // The main window's shared connection, which the reports' second queries use.
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(velmar_test::texts::SqlConnStr);
        shell::Sql_Conn().Open();
        savedToday_ = shell::Today_Date;
        shell::Today_Date = QStringLiteral("1403/09/20");
    }
    void TearDown() override
    {
        shell::Today_Date = savedToday_;
        ReportTest::TearDown();
        shell::Sql_Conn().Close();
        shell::Mdb_Conn().Close();
    }

    // The demo data set in place of the fixture's rows.
    void seedDemo()
    {
        for (const char* table : {"daily_make", "produce", "color", "design", "serial", "kandid", "orderr", "majore2",
                                  "buy", "garanty", "bime", "order_bar", "payment"})
            stores.sql().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        shell::seedDemo(stores.sql(), stores.mdb());
    }

    // What the report filter window does with its report button: stores the bounds in the
    // Filter row, puts the date range on the report and shows it for the menu's code.
    Report& fromFilter(const QString& name, int16_t code, const QStringList& bounds = {})
    {
        static const QStringList open{"00/00/00", "99/99/99", "0000", "9999", "0000", "9999", "0", "9999", "0000", "9999"};
        QStringList b = bounds;
        while (b.size() < open.size())
            b << open[b.size()];
        stores.sql().execute(QStringLiteral("UPDATE Filter SET date1='%1', date2='%2', kandid1='%3', kandid2='%4', "
                                            "order1='%5', order2='%6', pro1='%7', pro2='%8', bar1='%9', bar2='%10'")
                                 .arg(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9]));
        shell::Report_Code = code;
        Report* r = reports::get(name);
        if (!r)
            throw std::runtime_error("report not registered: " + name.toStdString());
        if (r->hasControl(QStringLiteral("Field9")) && r->hasControl(QStringLiteral("Field10"))) {
            r->field(QStringLiteral("Field9")).setText(b[0]);
            r->field(QStringLiteral("Field10")).setText(b[1]);
        }
        r->Show();
        return *r;
    }

    // The report's pages as a PDF (its path printed, for a look by eye) read back as text:
    // NFKC, without bidi marks.
    static QString pdfText(const Report& r, const QString& file)
    {
        const QString path = QDir::temp().filePath(file);
        EXPECT_TRUE(platform::report::writePdf(r.pageModel(), path, r.title()));
        std::printf("%s: %s\n", qPrintable(r.name()), qPrintable(path));
        QString text = velmar_test::pdfText(path, {"-layout"});
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        return text;
    }
    static QString nfkc(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }
    // Whether PDF text shows every word of a phrase; pdftotext drops the lam-alef ligature, so
    // words holding it are left out.
    static bool hasWords(const QString& pdf, const QString& phrase)
    {
        for (const QString& w : phrase.split(' ', Qt::SkipEmptyParts))
            if (!w.contains(QStringLiteral("لا")) && !pdf.contains(nfkc(w)))
                return false;
        return true;
    }

    // Every text of a field over all pages.
    static QStringList texts(const Report& r, const char* name) { return r.pageModel().texts(QString::fromLatin1(name)); }

private:
    QString savedToday_;
};

} // namespace stat_test
