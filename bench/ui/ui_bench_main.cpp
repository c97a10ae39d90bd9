// main of the window benchmarks: an offscreen application, then Google Benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include "ui/panel_fonts.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    filters::ui::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
