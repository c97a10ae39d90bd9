// The plot painter: scales, refusals, what non-finite values become, and the drawn picture.
#include <QTest>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <vector>

#include "support/ui_test_environment.h"
#include "plot_picture.h"
#include "ui/plot_painter.h"

using filters::testing::CurvePixels;
using filters::testing::TopmostCurvePixel;
using filters::ui::CPlotPainter;
using filters::ui::PlotAxis;
using filters::ui::PlotLayout;

namespace {

// Non-finite samples fed to AddCurve; the tests below expect NaN and both infinities to come back
// as 0.0f and to leave the value scale alone.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Default render size; tests that look for pixels ask LayoutIn for the same rectangle, so the data
// area they compute matches the one Render painted.
const QSize kSize(400, 250);

// Paints the whole plot into a new RGB32 image of the given size, with the plot's rectangle
// starting at the origin and filling the image.
QImage Render(const CPlotPainter& plot, QSize size = kSize) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    plot.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ends the painter before the image is returned, so all drawing is finished in the returned
    // copy.
    painter.end();
    return image;
}

// Gives n evenly spaced values from first to last, both ends included: value i is first + (last -
// first) * i / (n - 1), so Ramp(5, 1, 0) gives 1, 0.75, 0.5, 0.25, 0. With n of 1 the division is
// 0/0; with n of 0 the loop does not run and the vector is empty.
std::vector<float> Ramp(std::size_t n, float first, float last) {
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = first + (last - first) * static_cast<float>(i) / static_cast<float>(n - 1);
    return values;
}

// The data rectangle in whole pixels, shrunk by a margin that keeps frame and labels out.
QRect Inner(const QRectF& data, int margin) { return data.toAlignedRect().adjusted(margin, margin, -margin, -margin); }

}  // namespace

// A Qt Test class: each private slot is one test, and a slot ending in _data supplies the rows
// that the slot of the same name without the suffix reads with QFETCH.
class PlotPainterTest : public QObject {
    Q_OBJECT

private slots:
    // Rows cover ordinary spans, spans of zero width (one value, zero only, huge equal), values
    // near the float limits and a range given with min above max.
    void AxisCoversItsRangeWithRoundSteps_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("unit") << 0.0 << 1.0;
        QTest::newRow("band") << 0.0 << 500.0;
        QTest::newRow("negative dB") << -187.3 << 0.0;
        QTest::newRow("one value") << 5.0 << 5.0;
        QTest::newRow("zero only") << 0.0 << 0.0;
        QTest::newRow("tiny") << -1e-30 << 1e-30;
        QTest::newRow("huge equal") << 1e30 << 1e30;
        QTest::newRow("float extremes") << -3.4e38 << 3.4e38;
        QTest::newRow("reversed") << 10.0 << -10.0;
    }
    // For every row the fitted axis must be finite, have a positive step and a non-empty span,
    // contain both ends in either order, and hold at most 13 steps, although 6 is the count asked
    // of Fit.
    void AxisCoversItsRangeWithRoundSteps() {
        QFETCH(double, min);
        QFETCH(double, max);
        const PlotAxis axis = PlotAxis::Fit(min, max, 6);
        QVERIFY(std::isfinite(axis.low) && std::isfinite(axis.high) && std::isfinite(axis.step));
        QVERIFY(axis.step > 0.0);
        QVERIFY(axis.high > axis.low);
        // std::min and std::max make the reversed row require the same coverage as the ordered
        // one.
        QVERIFY(axis.low <= std::min(min, max));
        QVERIFY(axis.high >= std::max(min, max));
        QVERIFY((axis.high - axis.low) / axis.step <= 13.0);
    }

    // A delay of 16 ms computed with rounding noise is drawn as the level it is, not magnified.
    void RoundingNoiseIsNotMagnified() {
        // The spread here is about 0.0011 around 16; the axis must still reach from 15 or lower to
        // 17 or higher, so the noise is not stretched over the whole height, and 16 is labelled
        // without decimals.
        const PlotAxis axis = PlotAxis::Fit(15.9999, 16.001, 6);
        QVERIFY(axis.low <= 15.0 && axis.high >= 17.0);
        QCOMPARE(axis.Label(16.0), QStringLiteral("16"));
        // Unlike the noise above, a spread of 1e-6 that starts at zero must keep a span narrower
        // than 1e-5.
        const PlotAxis small = PlotAxis::Fit(0.0, 1e-6, 6);  // a real spread near zero keeps its scale
        QVERIFY(small.high - small.low < 1e-5);
    }

    void NonFiniteEndsGiveTheUnitRange() {
        // A NaN low end with a finite high end drops the whole range: the axis is 0 to 1, not
        // something reaching 3.
        const PlotAxis axis = PlotAxis::Fit(std::nan(""), 3.0, 5);
        QCOMPARE(axis.low, 0.0);
        QCOMPARE(axis.high, 1.0);
    }

    // The process runs under ru_RU where it exists: labels keep '.', and zero reads "0".
    void LabelsUseAPointAndRoundDecimals() {
        // The step sets the decimals: 0..1 gives tenths, 0..500 whole numbers, 0..0.01
        // thousandths, and 0..1e9 switches to exponent form such as "2e+08".
        const PlotAxis tenths = PlotAxis::Fit(0.0, 1.0, 5);
        QCOMPARE(tenths.Label(0.5), QStringLiteral("0.5"));
        QCOMPARE(PlotAxis::Fit(0.0, 500.0, 5).Label(100.0), QStringLiteral("100"));
        QCOMPARE(PlotAxis::Fit(0.0, 0.01, 5).Label(0.004), QStringLiteral("0.004"));
        QCOMPARE(PlotAxis::Fit(0.0, 1e9, 5).Label(2e8), QStringLiteral("2e+08"));
    }

    // Each row makes AddCurve refuse: zero count, null data, from above to, a NaN start, an
    // infinite end, and -1e308..1e308, whose width of 2e308 exceeds the largest double and becomes
    // infinity.
    void RefusedCurvesAddNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("nullValues");
        QTest::newRow("no values") << 0 << 0.0 << 500.0 << false;
        QTest::newRow("null pointer") << 10 << 0.0 << 500.0 << true;
        QTest::newRow("backwards") << 10 << 500.0 << 0.0 << false;
        QTest::newRow("NaN start") << 10 << std::nan("") << 500.0 << false;
        QTest::newRow("infinite end") << 10 << 0.0 << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("width overflows") << 10 << -1e308 << 1e308 << false;
    }
    void RefusedCurvesAddNothing() {
        QFETCH(int, count);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, nullValues);
        const std::vector<float> values(10, 1.0f);
        CPlotPainter plot;
        // The vector always has 10 entries; count is 10 in every row but "no values", and
        // nullValues swaps in a null pointer.
        QVERIFY(!plot.AddCurve(nullValues ? nullptr : values.data(), static_cast<std::size_t>(count), from, to));
        QCOMPARE(plot.CurveCount(), std::size_t{0});
        QVERIFY(!Render(plot).isNull());  // the empty plot still paints
    }

    void NonFiniteValuesAreDrawnAsZero() {
        // One of each non-finite kind, placed between two finite values.
        const std::vector<float> values{1.0f, kNaN, kInf, -kInf, 2.0f};
        CPlotPainter plot;
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 100.0));
        // CurveValues returns the stored samples after cleaning, so the three non-finite entries
        // read back as 0.0f.
        QCOMPARE(plot.CurveValues(0), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f, 2.0f}));
        const PlotLayout layout = plot.LayoutIn(QRectF(0, 0, 400, 250));
        // The value axis must contain 0 and 2 yet stay below 10, so the cleaned zeros did not
        // widen the scale.
        QVERIFY(layout.value.low <= 0.0 && layout.value.high >= 2.0 && layout.value.high < 10.0);
    }

    // A falling curve starts in the upper left and ends in the lower right of the curves' area.
    void FallingCurveRunsFromUpperLeftToLowerRight() {
        CPlotPainter plot;
        // 1000 samples falling from 1 to 0, spread over 0..500 Hz.
        const std::vector<float> values = Ramp(1000, 1.0f, 0.0f);
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        const QImage image = Render(plot);
        // The layout is asked for the same 400x250 rectangle that Render used, so this data area
        // is the painted one; the margin is 0.
        const QRect data = Inner(plot.LayoutIn(QRectF(QPointF(0, 0), QSizeF(kSize))).data, 0);
        // Each corner box is a fifth of the data area's width and height.
        const int w = data.width() / 5, h = data.height() / 5;
        // The upper-left box starts 2 px above the data top, so a line lying on the top edge still
        // falls inside it; the lower-right box below is shifted 2 px down for the bottom edge.
        QVERIFY(CurvePixels(image, QRect(data.left(), data.top() - 2, w, h)) > 0);
        QVERIFY(CurvePixels(image, QRect(data.right() - w, data.bottom() - h + 2, w, h)) > 0);
        // The other two corners are moved 3 px inwards, away from the frame and the curve's ends,
        // and must hold no curve colour.
        QCOMPARE(CurvePixels(image, QRect(data.right() - w, data.top() + 3, w, h)), 0);
        QCOMPARE(CurvePixels(image, QRect(data.left() + 3, data.bottom() - h - 3, w, h)), 0);
    }

    // One value, a constant curve and an all-NaN curve have no spread: each is a level line
    // across the middle of the area, not a division by zero.
    void CurvesWithoutSpreadAreLevelLines_data() {
        QTest::addColumn<std::vector<float>>("values");
        // Rows: a single sample, a constant of 1000 samples, 100 NaNs (all cleaned to zero) and
        // 100 zeros.
        QTest::newRow("one point") << std::vector<float>{0.5f};
        QTest::newRow("constant") << std::vector<float>(1000, 3.25f);
        QTest::newRow("all NaN") << std::vector<float>(100, kNaN);
        QTest::newRow("constant zero") << std::vector<float>(100, 0.0f);
    }
    void CurvesWithoutSpreadAreLevelLines() {
        QFETCH(std::vector<float>, values);
        CPlotPainter plot;
        // AddCurve accepts every row, including the single sample and the all-NaN curve.
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        const QImage image = Render(plot);
        // A margin of 3 px keeps the frame out of the checked area; middle is its vertical centre.
        const QRect data = Inner(plot.LayoutIn(QRectF(QPointF(0, 0), QSizeF(kSize))).data, 3);
        const int middle = data.center().y();
        const int left = data.left() + 5, right = data.right() - 5;
        // TopmostCurvePixel returns the first row from the top with curve colour, or -1 when there
        // is none, which fails the lower bound; in columns 5 px in from each side that row must be
        // within 3 px of the middle.
        QVERIFY(TopmostCurvePixel(image, left) >= middle - 3 && TopmostCurvePixel(image, left) <= middle + 3);
        QVERIFY(TopmostCurvePixel(image, right) >= middle - 3 && TopmostCurvePixel(image, right) <= middle + 3);
        // The top third of the area must hold no curve pixels, so nothing is drawn above the level
        // line.
        QCOMPARE(CurvePixels(image, QRect(data.left(), data.top(), data.width(), data.height() / 3)), 0);
    }

    // A million points on 400 pixels: a single high sample in the middle still reaches the top.
    void DenseCurvesKeepTheirPeaks() {
        // A million samples over a data area narrower than 400 px puts more than 2500 samples into
        // each pixel column; the single 1.0 at index 500001 lies just past the middle.
        std::vector<float> values(1000000, 0.0f);
        values[500001] = 1.0f;
        CPlotPainter plot;
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        const QImage image = Render(plot);
        const QRect data = Inner(plot.LayoutIn(QRectF(QPointF(0, 0), QSizeF(kSize))).data, 0);
        // A 7x6 box on the middle column, starting 2 px above the data top, must hold curve
        // colour, so the lone peak still reaches the top of the value range.
        QVERIFY(CurvePixels(image, QRect(data.center().x() - 3, data.top() - 2, 7, 6)) > 0);
    }

    // A window shrunk to almost nothing paints its background and asks for no scale.
    void TinyAreasPaintWithoutCurves() {
        const std::vector<float> values = Ramp(1000, 1.0f, 0.0f);
        CPlotPainter plot;
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        // Each of these sizes is expected to leave no room for the curves: no curve pixels in the
        // whole image, and ReadingAt refuses even at (0.5, 0.5).
        for (const QSize size : {QSize(1, 1), QSize(12, 8), QSize(60, 30)}) {
            const QImage image = Render(plot, size);
            QCOMPARE(CurvePixels(image, image.rect()), 0);
            double hz = 0.0, value = 0.0;
            QVERIFY(!plot.ReadingAt(QRectF(QPointF(0, 0), QSizeF(size)), QPointF(0.5, 0.5), hz, value));
        }
    }

    void ReadingGivesFrequencyAndNearestValue() {
        // 501 samples from 0 to 500 in steps of exactly 1 over 0..500 Hz, so the sample at i Hz
        // has the value i.
        const std::vector<float> values = Ramp(501, 0.0f, 500.0f);  // value == frequency
        CPlotPainter plot;
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        const QRectF bounds(0, 0, 400, 250);
        const PlotLayout layout = plot.LayoutIn(bounds);
        double hz = 0.0, value = 0.0;
        QVERIFY(plot.ReadingAt(bounds, layout.data.center(), hz, value));
        // The centre of the data area must read as the midpoint of the frequency axis, within 1e-9
        // * 500 = 5e-7 Hz.
        const double expected = (layout.frequency.low + layout.frequency.high) / 2;
        QVERIFY(std::abs(hz - expected) < 1e-9 * 500);
        // The nearest sample to hz is the one at round(hz), and its value equals that frequency.
        QCOMPARE(value, std::round(hz));
        // (1, 1) lies outside the data area, so there is no reading; a plot without curves gives
        // none even at the centre.
        QVERIFY(!plot.ReadingAt(bounds, QPointF(1, 1), hz, value));
        CPlotPainter empty;
        QVERIFY(!empty.ReadingAt(bounds, layout.data.center(), hz, value));
    }

    void PicturesArePngOrSvgByName() {
        const QTemporaryDir dir;
        CPlotPainter plot;
        const std::vector<float> values = Ramp(100, 1.0f, 0.0f);
        QVERIFY(plot.AddCurve(values.data(), values.size(), 0.0, 500.0));
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        // The format follows the file's suffix: "plot.png" gives a 300x200 image, and the
        // upper-case ".SVG" below still gives SVG text with an svg element and a polyline.
        QVERIFY(plot.WritePicture(png, QSize(300, 200)));
        QCOMPARE(QImage(png).size(), QSize(300, 200));
        const QString svg = dir.filePath(QStringLiteral("plot.SVG"));
        QVERIFY(plot.WritePicture(svg, QSize(300, 200)));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<svg") && text.contains("polyline"));
    }

    void UnwritablePicturesFailAndKeepTheOldFile() {
        const QTemporaryDir dir;
        CPlotPainter plot;
        const QString path = dir.filePath(QStringLiteral("old.png"));
        // Writes a three-byte file "old" that every failing call below targets or sits beside.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // A zero width, a 100000x100000 picture, a missing folder and an empty path all fail, and
        // after them the old file still holds its three bytes.
        QVERIFY(!plot.WritePicture(path, QSize(0, 100)));
        QVERIFY(!plot.WritePicture(path, QSize(100000, 100000)));
        QVERIFY(!plot.WritePicture(dir.filePath(QStringLiteral("missing/plot.png")), QSize(100, 100)));
        QVERIFY(!plot.WritePicture(QString(), QSize(100, 100)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
};

// The class is declared with Q_OBJECT in this .cpp, so the moc output included after this line is
// needed to build it.
FILTERS_UI_QTEST_MAIN(PlotPainterTest)
#include "plot_painter_test.moc"
