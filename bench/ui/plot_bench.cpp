// Painting response curves: 1000 points (a kind's curve) into the plot window's area and into a
// picture, and a dense curve that the painter thins to the pixel columns.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "ui/plot_painter.h"

namespace {

std::vector<float> Curve(std::size_t n) {
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<float>(1.0 / std::sqrt(1.0 + std::pow(i / 100.0, 8)));
    return values;
}

void PaintCurve(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const std::vector<float> values = Curve(points);
    filters::ui::CPlotPainter plot;
    plot.AddCurve(values.data(), values.size(), 0.0, 500.0);
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points));
}
// The plot window's area (369 x 166), the same enlarged, a 640 x 400 picture; a million points.
BENCHMARK(PaintCurve)->Args({1000, 369, 166})->Args({1000, 1000, 600})->Args({1000, 640, 400})->Args({1000000, 640, 400})->Args({1, 369, 166})->Unit(benchmark::kMicrosecond);

}  // namespace
