#pragma once
// Tests wait for an event, never for a time: a wait's bound only ends a program that would never
// get there, so it is far beyond what the busiest machine takes, and a test that fails fails for
// its fault, not for the machine's speed.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace velmar_test {

inline constexpr int kHangMs = 240000;

// Runs the event loop until `done` holds; false only for a hang.
template <typename Done>
bool waitUntil(Done done)
{
    return QTest::qWaitFor(std::move(done), kHangMs);
}

// Waits for a program the test started to end; false only for a hang.
inline bool finished(QProcess& p) { return p.waitForFinished(kHangMs); }

// What a tool (pdftotext, pdfinfo) wrote on its output; a tool that did not end well fails the test.
inline QByteArray outputOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    const bool ended = finished(p);
    EXPECT_TRUE(ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << program.toStdString() << ": " << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

// The text of a PDF as pdftotext reads it (with `options` before the file, as "-layout"), in NFKC:
// pdftotext gives Arabic presentation forms.
inline QString pdfText(const QString& path, QStringList options = {})
{
    options = QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8")} + options + QStringList{path, QStringLiteral("-")};
    return QString::fromUtf8(outputOf(QStringLiteral("pdftotext"), options)).normalized(QString::NormalizationForm_KC);
}

} // namespace velmar_test
