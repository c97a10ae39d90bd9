/*
 * Turns stored curves into a framed chart with a value axis and a frequency axis, drawn on any
 * QPainter. PlotAxis::Fit picks a rounded step and ends for a value range, Ticks lists the
 * multiples of the step inside it, and Label formats them with as many decimals as the step needs.
 * CPlotPainter keeps its own copies of the curves. LayoutIn derives the data rectangle and both
 * axes from the curves' extents and the font, and Paint, ReadingAt and WritePicture each call it
 * anew, so the same bounds give the same geometry.
 */
#include "ui/plot_painter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/number_text.h"

namespace filters::ui {
namespace {

const QString kFrequencyUnit = QStringLiteral("Гц");
// WritePicture accepts at most 16384 pixels a side and 64 Mi pixels in all: 8192 by 8192 passes
// exactly, while 16384 by 16384 is refused.
constexpr int kMaxPictureSide = 16384;
constexpr double kMaxPicturePixels = 64.0 * 1024 * 1024;
constexpr int kMaxTicks = 200;  // bound of every tick loop, whatever the arithmetic gives

const QColor kBackground(255, 255, 255);
const QColor kGrid(222, 222, 222);
const QColor kFrame(110, 110, 110);
const QColor kText(50, 50, 50);

// Horizontal advance of the longest tick label of axis; it reserves the left margin and spaces the
// frequency labels.
double WidestLabel(const PlotAxis& axis, const QFontMetricsF& metrics) {
    double widest = 0.0;
    for (const double tick : axis.Ticks()) widest = std::max(widest, metrics.horizontalAdvance(axis.Label(tick)));
    return widest;
}

// Whole pixels plus a half: one-pixel lines then cover one pixel row or column exactly.
double Crisp(double coordinate) { return std::floor(coordinate) + 0.5; }

// Snaps each edge on its own, so a frame drawn with a one-pixel pen has sharp sides.
QRectF CrispRect(const QRectF& r) {
    return QRectF(QPointF(Crisp(r.left()), Crisp(r.top())), QPointF(Crisp(r.right()), Crisp(r.bottom())));
}

}  // namespace

// Snapped so that the tick at zero reads "0" and not "-0.000".
std::vector<double> PlotAxis::Ticks() const {
    std::vector<double> ticks;
    // The 1e-9 absorbs division noise: low 0.30000000000000004 with step 0.1 gives a quotient just
    // above 3, and without the nudge ceil would start at 4 and drop the first tick.
    const double first = std::ceil(low / step - 1e-9);
    for (int k = 0; k < kMaxTicks; ++k) {
        double value = (first + k) * step;
        // High may itself sit slightly off its multiple, so a millionth of a step of slack keeps
        // the last tick; low 0, high 1 and step 0.2 yield six ticks from 0 to 1.
        if (value > high + step * 1e-6) break;
        if (std::abs(value) < step * 1e-6) value = 0.0;
        ticks.push_back(value);
    }
    return ticks;
}

PlotAxis PlotAxis::Fit(double min, double max, int maxTicks, bool tight) {
    // Non-finite input falls back to 0..1 so the step arithmetic below stays finite.
    if (!std::isfinite(min) || !std::isfinite(max)) min = 0.0, max = 1.0;
    if (max < min) std::swap(min, max);
    // A spread of less than a ten-thousandth of the values is what single-precision curves carry
    // as rounding noise after a little arithmetic (a delay from phase differences), not a shape to
    // magnify: such a range counts as one value.
    const double largest = std::max(std::abs(min), std::abs(max));
    // Min and max both 5 give middle 5 and pad 0.5, so the axis spans 4.5 to 5.5; a flat line at 0
    // gets -1 to 1.
    if (max / 2 - min / 2 <= largest * 0.5e-4) {
        const double middle = min / 2 + max / 2;
        const double pad = middle == 0.0 ? 1.0 : std::abs(middle) * 0.1;
        min = middle - pad;
        max = middle + pad;
    }
    maxTicks = std::clamp(maxTicks, 1, 50);
    // Halves first: the difference of two large finite values may not be finite.
    const double raw = (max / 2 - min / 2) * 2 / maxTicks;
    // The step is 1, 2, 5 or 10 times a power of ten: 0 to 1 with 5 ticks gives raw 0.2, magnitude
    // 0.1 and normal 2, so the step is 0.2, low 0 and high 1.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    PlotAxis axis;
    axis.step = (normal <= 1.0 ? 1.0 : normal <= 2.0 ? 2.0 : normal <= 5.0 ? 5.0 : 10.0) * magnitude;
    // Tight axes keep the data's own ends; the others widen outward to whole steps.
    axis.low = tight ? min : std::floor(min / axis.step) * axis.step;
    axis.high = tight ? max : std::ceil(max / axis.step) * axis.step;
    if (!(axis.high > axis.low) || !std::isfinite(axis.high - axis.low) || !(axis.step > 0.0)) {
        axis.low = min;  // steps lost in rounding: plain ends, one step across
        axis.high = max;
        axis.step = max - min;
    }
    return axis;
}

QString PlotAxis::Label(double value) const {
    const double largest = std::max(std::abs(low), std::abs(high));
    // Values of ten million or more, or a step that is tiny or not finite, switch to six
    // significant digits.
    if (largest >= 1e7 || step < 1e-9 || !std::isfinite(step))
        return QString::fromStdString(text::FormatGeneral(value, 6));
    // Decimals follow the step: 0.2 gives 1, 5 gives 0, and 10 gives -1, clamped to 0; the 1e-9
    // keeps a power of ten whose logarithm comes out a hair low from gaining a digit.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 9);
    return QString::fromStdString(text::FormatFixed(value, decimals));
}

CPlotPainter::CPlotPainter() {
    m_font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Sized in pixels rather than points; LayoutIn measures every margin with this font.
    m_font.setPixelSize(11);
}

bool CPlotPainter::AddCurve(const float* values, std::size_t count, double from, double to,
                            const PlotStyle& style) {
    // Rejects a null or empty array, non-finite ends, an inverted span and a span whose width
    // overflows; equal ends pass and PaintCurve draws them as a dot.
    if (values == nullptr || count == 0 || !std::isfinite(from) || !std::isfinite(to) || from > to ||
        !std::isfinite(to - from))
        return false;
    try {
        Curve curve;
        curve.values.assign(values, values + count);
        // Non-finite samples become 0 so extents and mapping stay finite.
        for (float& v : curve.values) {
            if (!std::isfinite(v)) v = 0.0f;
        }
        curve.from = from;
        curve.to = to;
        curve.style = style;
        m_curves.push_back(std::move(curve));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CPlotPainter::Clear() { m_curves.clear(); }

std::vector<float> CPlotPainter::CurveValues(std::size_t index) const {
    // Returns a copy; an index past the last curve gives an empty vector.
    return index < m_curves.size() ? m_curves[index].values : std::vector<float>{};
}

PlotLayout CPlotPainter::LayoutIn(const QRectF& bounds) const {
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    if (!m_curves.empty()) {
        // Extents start at the infinities so the first curve sets them; AddCurve refuses empty
        // curves, so minmax_element always finds a value.
        xMin = yMin = std::numeric_limits<double>::infinity();
        xMax = yMax = -std::numeric_limits<double>::infinity();
        for (const Curve& c : m_curves) {
            xMin = std::min(xMin, c.from);
            xMax = std::max(xMax, c.to);
            const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
            yMin = std::min(yMin, static_cast<double>(*lo));
            yMax = std::max(yMax, static_cast<double>(*hi));
        }
    }
    const QFontMetricsF metrics(m_font);
    const double line = metrics.height();
    const double gap = 5.0;
    PlotLayout a;
    // The unit's line lies above the top value label, the frequency labels below the bottom one.
    const double top = bounds.top() + (m_valueUnit.isEmpty() ? line / 2 + 1 : 1.5 * line + 3);
    const double bottom = bounds.bottom() - 1.5 * line - 3;
    // As many value ticks as fit at 2.2 lines each: 220 px of height with a 13 px line gives 7.
    a.value = PlotAxis::Fit(yMin, yMax, static_cast<int>((bottom - top) / (2.2 * line)));
    // A first frequency fit on an estimated width, used only to measure its end labels for the
    // margins; it is fitted again below once the data width is known.
    a.frequency = PlotAxis::Fit(xMin, xMax, static_cast<int>((bounds.width() - 60) / 55), true);
    const double firstX = metrics.horizontalAdvance(a.frequency.Label(a.frequency.low));
    const double lastX = metrics.horizontalAdvance(a.frequency.Label(a.frequency.high));
    // The left margin is the widest of three: value labels plus the gap; the frequency unit, drawn
    // at the start of the label row, plus the gap and half the first frequency label, which is
    // centred on the data's left edge; and the value unit above.
    const double left = bounds.left() + 2 +
                        std::max({WidestLabel(a.value, metrics) + gap,
                                  metrics.horizontalAdvance(kFrequencyUnit) + gap + firstX / 2,
                                  metrics.horizontalAdvance(m_valueUnit)});
    // Half the last frequency label may overhang the data's right edge; at least 8 px stays free.
    const double right = bounds.right() - std::max(lastX / 2 + 2, 8.0);
    a.data = QRectF(QPointF(left, top), QPointF(right, bottom));
    a.frequency = PlotAxis::Fit(xMin, xMax, static_cast<int>(a.data.width() / 55), true);
    return a;
}

void CPlotPainter::Paint(QPainter& painter, const QRectF& bounds) const {
    const PlotLayout layout = LayoutIn(bounds);
    const QRectF& data = layout.data;
    const PlotAxis& x = layout.frequency;
    const PlotAxis& y = layout.value;
    painter.save();
    painter.fillRect(bounds, kBackground);
    // The background is already filled, so even a layout too small to draw clears the bounds.
    if (data.width() < 4 || data.height() < 4) {
        painter.restore();
        return;  // too small to show anything readable
    }
    if (m_curves.empty()) {  // nothing to scale: an empty frame
        painter.setPen(QPen(kFrame, 0));
        painter.drawRect(CrispRect(data));
        painter.restore();
        return;
    }
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const auto mapX = [&layout](double hz) { return layout.X(hz); };
    const auto mapY = [&layout](double v) { return layout.Y(v); };

    // Grid and labels. Frequency labels are thinned when they would run into each other.
    const std::vector<double> xTicks = x.Ticks();
    const std::vector<double> yTicks = y.Ticks();
    // Pixels between neighbouring ticks; every is how many ticks one label needs, so a widest
    // label of 30 px and spacing of 20 px give ceil(38 / 20) = 2, and every other tick is
    // labelled.
    const double labelSpacing = x.step * data.width() / (x.high - x.low);
    const int every = std::max(1, static_cast<int>(std::ceil((WidestLabel(x, metrics) + 8) / labelSpacing)));
    // A zero-width pen draws one-pixel lines, which Crisp places on whole pixel columns and rows;
    // antialiasing is turned on only later, for the curves.
    painter.setPen(QPen(kGrid, 0));
    for (const double t : xTicks) painter.drawLine(QPointF(Crisp(mapX(t)), data.top()), QPointF(Crisp(mapX(t)), data.bottom()));
    for (const double t : yTicks) painter.drawLine(QPointF(data.left(), Crisp(mapY(t))), QPointF(data.right(), Crisp(mapY(t))));
    painter.setPen(kText);
    const double line = metrics.height();
    for (std::size_t k = 0; k < xTicks.size(); k += every) {
        const QString label = x.Label(xTicks[k]);
        const double w = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(mapX(xTicks[k]) - w / 2 - 1, data.bottom() + line / 2 + 2, w + 2, line),
                         Qt::AlignCenter, label);
    }
    // Value labels are right-aligned in a box that ends 5 px left of the data frame and is centred
    // on its tick.
    for (const double t : yTicks) {
        painter.drawText(QRectF(bounds.left(), mapY(t) - line / 2, data.left() - bounds.left() - 5, line),
                         Qt::AlignRight | Qt::AlignVCenter, y.Label(t));
    }
    painter.drawText(QRectF(bounds.left() + 1, data.bottom() + line / 2 + 2, metrics.horizontalAdvance(kFrequencyUnit) + 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, kFrequencyUnit);
    if (!m_valueUnit.isEmpty())
        painter.drawText(QRectF(bounds.left() + 1, bounds.top() + 1, bounds.width() - 2, line),
                         Qt::AlignLeft | Qt::AlignVCenter, m_valueUnit);
    painter.setPen(QPen(kFrame, 0));
    painter.drawRect(CrispRect(data));

    // The clip leaves 2 px beyond the frame so that a thick line along an edge keeps its outer
    // half.
    painter.setClipRect(data.adjusted(-2, -2, 2, 2));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Curve& curve : m_curves) PaintCurve(painter, curve, layout);
    painter.restore();
}

void CPlotPainter::PaintCurve(QPainter& painter, const Curve& curve, const PlotLayout& layout) {
    const QRectF& data = layout.data;
    const auto mapX = [&layout](double hz) { return layout.X(hz); };
    const auto mapY = [&layout](double v) { return layout.Y(v); };
    // Widths below 1 draw as 1; a cosmetic pen keeps its width in device pixels whatever the
    // painter's transform.
    QPen pen(curve.style.color, std::max(curve.style.width, 1.0));
    pen.setCosmetic(true);
    if (curve.style.width > 1.0) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(pen);

    const std::size_t n = curve.values.size();
    // With one value or a zero span there is no slope to draw; for a zero span only the first
    // value is shown, even when there are more.
    if (n == 1 || curve.to == curve.from) {
        // One value holds over the whole span; a span of one frequency is a dot.
        const double level = mapY(curve.values[0]);
        if (curve.to == curve.from) {
            painter.setBrush(curve.style.color);
            painter.drawEllipse(QPointF(mapX(curve.from), level), 2.5, 2.5);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawLine(QPointF(mapX(curve.from), level), QPointF(mapX(curve.to), level));
        }
        return;
    }
    const double span = curve.to - curve.from;
    const auto frequency = [&](std::size_t i) {
        // Samples are equally spaced: with from 0, to 1000 and 11 values, sample 3 lies at 300 Hz.
        return curve.from + span * (static_cast<double>(i) / static_cast<double>(n - 1));
    };
    QPolygonF points;
    const double columns = std::max(1.0, data.width());
    // Up to four values per pixel column are drawn as they are; beyond that they are reduced, so a
    // 300 px wide plot reduces curves of more than 1200 values.
    if (static_cast<double>(n) <= 4 * columns) {
        points.reserve(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) points.append(QPointF(mapX(frequency(i)), mapY(curve.values[i])));
    } else {
        // More points than pixels: per pixel column its first, lowest, highest and last value,
        // which keeps every peak and the order of the line.
        points.reserve(static_cast<qsizetype>(4 * columns + 8));
        std::size_t i = 0;
        while (i < n) {
            const double column = std::floor(mapX(frequency(i)));
            float first = curve.values[i], low = first, high = first, last = first;
            std::size_t j = i + 1;
            // Consecutive samples that fall in the same pixel column are folded together.
            for (; j < n && std::floor(mapX(frequency(j))) == column; ++j) {
                last = curve.values[j];
                low = std::min(low, last);
                high = std::max(high, last);
            }
            const double cx = column + 0.5;
            points.append(QPointF(cx, mapY(first)));
            // The order follows the direction: values 3, 1, 5, 4 in one column give 3, 1, 5, 4
            // (rising, low first), while 4, 5, 1, 3 give 4, 5, 1, 3 (falling, high first), so the
            // polyline enters the column at its first value and leaves at its last.
            points.append(QPointF(cx, mapY(first <= last ? low : high)));
            points.append(QPointF(cx, mapY(first <= last ? high : low)));
            points.append(QPointF(cx, mapY(last)));
            i = j;
        }
    }
    painter.drawPolyline(points);
}

bool CPlotPainter::ReadingAt(const QRectF& bounds, QPointF pos, double& hz, double& value) const {
    // Only the first curve is read.
    if (m_curves.empty()) return false;
    const PlotLayout layout = LayoutIn(bounds);
    const QRectF& data = layout.data;
    if (!data.contains(pos) || data.width() <= 0) return false;
    const PlotAxis& x = layout.frequency;
    // The frequency is interpolated linearly across the data rectangle's width.
    const double f = x.low + (pos.x() - data.left()) / data.width() * (x.high - x.low);
    const Curve& c = m_curves.front();
    const std::size_t n = c.values.size();
    std::size_t index = 0;
    if (n > 1 && c.to > c.from) {
        // Nearest sample by rounding: a curve over 0 to 1000 Hz with 11 values and f 260 give
        // position 2.6 and index 3, so value is values[3] while hz stays 260.
        const double position = std::clamp((f - c.from) / (c.to - c.from), 0.0, 1.0) * static_cast<double>(n - 1);
        index = std::min(n - 1, static_cast<std::size_t>(std::lround(position)));
    }
    hz = f;
    value = c.values[index];
    return true;
}

bool CPlotPainter::WritePicture(const QString& path, QSize size) const {
    if (path.isEmpty() || size.width() < 1 || size.height() < 1 || size.width() > kMaxPictureSide ||
        size.height() > kMaxPictureSide ||
        static_cast<double>(size.width()) * size.height() > kMaxPicturePixels)
        return false;
    // The picture is rendered into memory first, so nothing is passed on unless encoding
    // succeeded, and then it goes to ReplaceFileContents in one call.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    // The extension, in any case, picks SVG; every other path is written as PNG whatever its name.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        Paint(painter, bounds);
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        // A null image means the pixels could not be allocated.
        if (image.isNull()) return false;
        QPainter painter;
        if (!painter.begin(&image)) return false;
        Paint(painter, bounds);
        painter.end();
        if (!image.save(&buffer, "PNG")) return false;
    }
    buffer.close();
    // QFile::encodeName converts the path to the local file-name encoding for the byte-string
    // call.
    return files::ReplaceFileContents(QFile::encodeName(path).toStdString(),
                                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace filters::ui
