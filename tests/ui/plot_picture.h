// Reading plots back from their pixels: where the curve colour is.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace filters::testing {

// The plots' default curve colour is a strong blue; grid, frame and text are grey.
inline bool IsCurvePixel(QRgb pixel) { return qBlue(pixel) - qRed(pixel) > 80; }

// Curve pixels inside area of the image.
inline int CurvePixels(const QImage& image, const QRect& area) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) count += IsCurvePixel(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The rows where column x holds curve pixels: first (topmost) and last; -1 when none.
inline int TopmostCurvePixel(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y) {
        if (IsCurvePixel(image.pixel(x, y))) return y;
    }
    return -1;
}

}  // namespace filters::testing
