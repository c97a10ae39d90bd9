// The fonts of the dialogs and parameter panels, by the faces their texts were laid out for.
// Those faces are rare on Linux; substitutions map them to metric-compatible ones (Liberation)
// and then to DejaVu. Needs a QGuiApplication.
#pragma once

#include <QFont>

namespace filters::ui {

// "MS Sans Serif" and "Arial Cyr" -> Liberation Sans, DejaVu Sans; "Courier New" -> Liberation
// Mono, DejaVu Sans Mono. Idempotent; the window runner installs them with its application.
void InstallFontSubstitutions();

// The dialog font: "MS Sans Serif" 8 pt.
QFont DialogFont();
// Panel labels: "Arial Cyr", 10 px high, 5 px average character width, regular weight (a
// requested thin weight would pick an extra-light face here, which the original never showed).
QFont LabelFont();
// Panel values: "Courier New", 15 px high, 7 px average character width, so "44100.000" fits a
// 70-pixel column.
QFont ValueFont();

}  // namespace filters::ui
