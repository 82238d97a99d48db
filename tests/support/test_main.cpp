#include "platform/data/dialect.h"
#include "platform/toolkit/steps.h"
#include "support/server_fixture.h"
#include "support/server_texts_record.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A handler that stopped on anything but platform::Failure is a bug, even though the program
// goes on: the test that ran it fails.
void failOnUnexpected(const char* where, const QString& what)
{
    ADD_FAILURE() << "unexpected exception in " << (where ? where : "a handler") << ": " << what.toStdString();
}

} // namespace

// Tests run with a real QApplication (offscreen) laid out right to left, as the program is.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    // A run's own temporary folder (see the test registration) may not exist yet; one a server
    // user reaches too, as a test may start a cluster in it.
    if (const QString tmp = qEnvironmentVariable("TMPDIR"); !tmp.isEmpty())
        QDir().mkpath(tmp);
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::toolkit::setUnexpectedExceptionHook(&failOnUnexpected);
    // Every statement a test makes the program send keeps to the forms both stores read alike.
    platform::data::setCommonFormsOnly(true);
    ::testing::InitGoogleTest(&argc, argv);
    // The files' run keeps what it sends for the test servers to prepare.
    if (const QString folder = qEnvironmentVariable("VELMAR_SERVER_TEXTS");
        !folder.isEmpty() && qEnvironmentVariable("VELMAR_TEST_STORE") != u"server")
        velmar_test::recordServerTexts(folder, QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    // The server run of a program has nothing to add when no test server was started.
    if (qEnvironmentVariable("VELMAR_TEST_STORE") == u"server" && qEnvironmentVariableIsEmpty("VELMAR_TEST_SERVER"))
        return 0;
    const int failed = RUN_ALL_TESTS();
    velmar_test::dropStoresTemplates();
    return failed;
}
