/*
 * Converts dialog units to pixels using fixed base units: x by kBaseUnitX/4 and y by kBaseUnitY/8.
 * Each coordinate is rounded on its own.
 */
#include "ui/dialog_units.h"

#include <cstdint>

namespace filters::ui {
namespace {

// value * numerator / denominator, rounded half away from zero.
int MultiplyDivide(int value, int numerator, int denominator) {
    // The product is widened to 64 bits so that value * numerator cannot overflow. Negatives round
    // as the mirror of positives: 3 units in x give 18/4 = 4.5, which becomes 5, and -3 units give
    // -5.
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

int DialogUnitsToPixelsX(int units) {
    return MultiplyDivide(units, kBaseUnitX, 4);
}

int DialogUnitsToPixelsY(int units) {
    return MultiplyDivide(units, kBaseUnitY, 8);
}

QRect DialogRect(int x, int y, int width, int height) {
    return QRect(DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(width),
                 DialogUnitsToPixelsY(height));
}

QSize DialogSize(int width, int height) {
    return QSize(DialogUnitsToPixelsX(width), DialogUnitsToPixelsY(height));
}

}  // namespace filters::ui
