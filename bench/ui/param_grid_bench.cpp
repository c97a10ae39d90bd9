// Building and relaying out parameter grids of the panels' sizes: the 10 x 4 FIR panel and a
// band table of 100 bands (3 rows, 2 * 100 + 1 columns), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/param_grid.h"

namespace {

struct Shape {
    int rows, columns, columnWidth, rowHeight, width, height;
};

constexpr Shape kPanel{10, 4, 70, 30, 400, 300};
constexpr Shape kBandTable{3, 201, 70, 30, 770, 100};

void Create(benchmark::State& state, Shape shape) {
    CParamGrid grid;
    grid.resize(shape.width, shape.height);
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.Create(shape.rows, shape.columns, shape.columnWidth, shape.rowHeight));
        QApplication::processEvents();  // the deleted windows of the previous round go too
    }
    state.counters["cells"] = shape.rows * shape.columns;
}

void Relayout(benchmark::State& state, Shape shape) {
    CParamGrid grid;
    grid.resize(shape.width, shape.height);
    grid.Create(shape.rows, shape.columns, shape.columnWidth, shape.rowHeight);
    for (auto _ : state) grid.Relayout();
    state.counters["cells"] = shape.rows * shape.columns;
}

BENCHMARK_CAPTURE(Create, Panel10x4, kPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Create, BandTable3x201, kBandTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Relayout, Panel10x4, kPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Relayout, BandTable3x201, kBandTable)->Unit(benchmark::kMicrosecond);

}  // namespace
