// Drawing of response curves: a frame with grid lines, tick labels in Hz along the bottom and in
// the curve's unit along the left, and the curves, autoscaled to what they hold. Qt only (no
// widgets): it paints on any QPainter, so a window, an image and an SVG file show the same plot.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstddef>
#include <vector>

class QPainter;

namespace filters::ui {

// How one curve looks.
struct PlotStyle {
    QColor color{0, 70, 200};
    double width = 1.0;  // pixels; 1 or less draws a one-pixel line, many times faster than wider ones
};

// One scale of the plot: the values low .. high with a tick every step.
struct PlotAxis {
    double low = 0.0;
    double high = 1.0;
    double step = 0.1;
    // Chooses round steps (1, 2 or 5 times a power of ten) giving at most about maxTicks ticks
    // and a range that covers min .. max, widened to whole steps unless tight. A range of one
    // value, or one that single precision cannot tell from one, is widened around its middle.
    static PlotAxis Fit(double min, double max, int maxTicks, bool tight = false);
    // The ticks: the multiples of step from low to high (at most a few hundred).
    std::vector<double> Ticks() const;
    QString Label(double value) const;  // as many decimals as the step needs, '.' always
};

// Where a plot of given bounds draws its curves, and its two scales.
struct PlotLayout {
    QRectF data;  // the rectangle of the curves, inside the labels
    PlotAxis frequency;
    PlotAxis value;
    // Where a frequency (Hz) and a value lie across and up the data rectangle.
    double X(double hz) const { return data.left() + (hz - frequency.low) * data.width() / (frequency.high - frequency.low); }
    double Y(double v) const { return data.bottom() - (v - value.low) * data.height() / (value.high - value.low); }
};

class CPlotPainter {
public:
    CPlotPainter();

    // Adds a copy of count values, equally spaced over from .. to Hz (one value spans the whole
    // range). Values that are not finite numbers are drawn as 0. False, nothing added, for no
    // values, a null pointer, a span that is not finite or runs backwards, or short memory.
    bool AddCurve(const float* values, std::size_t count, double from, double to,
                  const PlotStyle& style = {});
    void Clear();
    std::size_t CurveCount() const { return m_curves.size(); }
    // The values as drawn (non-finite ones already 0); empty outside 0 .. CurveCount()-1.
    std::vector<float> CurveValues(std::size_t index) const;

    // The unit of the values, shown above the value scale ("дБ", "рад"); none by default.
    void SetValueUnit(const QString& unit) { m_valueUnit = unit; }
    const QString& ValueUnit() const { return m_valueUnit; }

    // The scales cover every curve (0 .. 1 without curves); the data rectangle leaves room for
    // their labels and units.
    PlotLayout LayoutIn(const QRectF& bounds) const;

    // Paints the whole plot into bounds (background included); without curves an empty frame.
    void Paint(QPainter& painter, const QRectF& bounds) const;
    // The frequency under pos, and the first curve's value at the nearest point; false when pos is
    // outside the data rectangle or there is no curve.
    bool ReadingAt(const QRectF& bounds, QPointF pos, double& hz, double& value) const;

    // The plot as a PNG or (for a name ending in ".svg") an SVG picture of the given size, written
    // in one piece: a failed write leaves any old file as it was. Needs a QGuiApplication.
    bool WritePicture(const QString& path, QSize size) const;

private:
    struct Curve {
        std::vector<float> values;
        double from = 0.0;
        double to = 0.0;
        PlotStyle style;
    };
    static void PaintCurve(QPainter& painter, const Curve& curve, const PlotLayout& layout);

    std::vector<Curve> m_curves;
    QString m_valueUnit;
    QFont m_font;
};

}  // namespace filters::ui
