/*
 * Supplies the dialog and panel fonts and the face substitutions they rely on. Panel fonts get
 * their pixel height first. They are then stretched until the resolved face's average character
 * width matches the width the layout expects.
 */
#include "ui/panel_fonts.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QStringList>

namespace filters::ui {
namespace {

// A font of the given face and pixel height, narrowed or widened so its average character
// width is the given one.
QFont SizedFont(const QString& family, QFont::StyleHint hint, int pixelHeight, int averageWidth) {
    QFont font(family);
    font.setStyleHint(hint, QFont::PreferAntialias);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0) {
        // The stretch is a percentage. A face 8 px wide on average, asked for 7, gets lround(87.5)
        // = 88. The clamp keeps the result in Qt's accepted range of 1 to 4000.
        const int stretch = static_cast<int>(std::lround(100.0 * averageWidth / natural));
        font.setStretch(std::clamp(stretch, 1, 4000));
    }
    return font;
}

}  // namespace

void InstallFontSubstitutions() {
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    for (const char* face : {"MS Sans Serif", "Arial Cyr"}) {
        // Removing before inserting leaves one list per face however often this runs.
        QFont::removeSubstitutions(QString::fromLatin1(face));
        QFont::insertSubstitutions(QString::fromLatin1(face), sans);
    }
    QFont::removeSubstitutions(QStringLiteral("Courier New"));
    QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
}

QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return font;
}

QFont LabelFont() {
    return SizedFont(QStringLiteral("Arial Cyr"), QFont::SansSerif, 10, 5);
}

QFont ValueFont() {
    return SizedFont(QStringLiteral("Courier New"), QFont::TypeWriter, 15, 7);
}

}  // namespace filters::ui
