#include "bench_child.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// BENCHMARK_MAIN, with the application object that Qt's SQL drivers, fonts and painting need
// in place first. This is the benchmarks' only main().
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == u"--child" && args.value(2) == u"plate-window")
        return plateWindowChild(args.mid(3));
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
