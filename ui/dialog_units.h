// Dialog units of the dialog font ("MS Sans Serif" 8 at 96 dpi, base units 6 x 13 pixels) to
// pixels. The base units are fixed rather than measured, so the dialogs have the same geometry
// whatever fonts the machine has.
#pragma once

#include <QRect>
#include <QSize>

namespace filters::ui {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// x * 6 / 4 and y * 13 / 8, rounded half away from zero.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// A control's rectangle given as x, y, width, height in dialog units: each of the four converted
// on its own, as the dialog manager places the controls of a dialog template.
QRect DialogRect(int x, int y, int width, int height);
QSize DialogSize(int width, int height);

}  // namespace filters::ui
