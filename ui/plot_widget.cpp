/*
 * Hosts a CPlotPainter in a widget: AddGraphicalObject and DeleteAllObjects change the painter's
 * curves and schedule a repaint, and paintEvent hands the whole widget rectangle to the painter.
 * Mouse moves ask the painter for a reading at the pointer and keep its text and position;
 * paintEvent then draws a dashed marker and the text over the plot. The context-menu save action
 * runs SavePictureAs, which asks for a name and writes the picture at the widget's size.
 */
#include "ui/plot_widget.h"

#include <QAction>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "platform/number_text.h"
#include "ui/control_id.h"

namespace {

// Frequency with one decimal more than its scale's ticks; values with five significant digits.
QString ReadingText(const filters::ui::PlotAxis& frequencyAxis, double hz, double value, const QString& unit) {
    // Example: step 0.1 gives log10 -1, floor(-0.999999999) = -1, so 1 + 1 = 2 decimals; step 10
    // gives 0. The 1e-9 keeps a log10 just below a whole number from costing a decimal.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(frequencyAxis.step) + 1e-9)) + 1, 0, 9);
    QString text = QString::fromStdString(filters::text::FormatFixed(hz, decimals)) + QStringLiteral(" Гц: ") +
                   QString::fromStdString(filters::text::FormatGeneral(value, 5));
    if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
    return text;
}

}  // namespace

IPlotter::IPlotter(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Paint fills the whole bounds with its own background, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    m_saveAction = new QAction(QStringLiteral("Сохранить рисунок..."), this);
    connect(m_saveAction, &QAction::triggered, this, [this] { SavePictureAs(); });
    addAction(m_saveAction);
    // A right click lists the widget's actions, so the save action appears there.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool IPlotter::SubclassDialogItem(int id, QWidget* dialog) {
    if (dialog == nullptr) return false;
    QWidget* control = filters::ui::FindControl(dialog, id);
    // Replacing itself would delete this widget.
    if (control == nullptr || control == this) return false;
    setParent(control->parentWidget());
    setGeometry(control->geometry());
    setObjectName(control->objectName());
    setProperty(filters::ui::kControlIdProperty, id);
    // Stacking under the control before deleting it keeps the control's place among its siblings.
    stackUnder(control);
    delete control;
    // setParent hides the widget, so it must be shown again.
    show();
    return true;
}

bool IPlotter::DeleteAllObjects() {
    m_painter.Clear();
    // The reading would otherwise describe curves that are gone until the mouse moves.
    m_reading.clear();
    update();
    return true;
}

bool IPlotter::AddGraphicalObject(const float* values, std::size_t count, float from, float to,
                                  const PL_GRAPHIC_ATTRIBUTES* attributes, const void* /*reserved*/) {
    const PL_GRAPHIC_ATTRIBUTES defaults;
    const PL_GRAPHIC_ATTRIBUTES& a = attributes != nullptr ? *attributes : defaults;
    // A rejected curve leaves the plot as it was, so no repaint is needed.
    if (!m_painter.AddCurve(values, count, from, to, {a.color, a.width})) return false;
    update();
    return true;
}

void IPlotter::SetValueUnit(const QString& unit) {
    m_painter.SetValueUnit(unit);
    update();
}

bool IPlotter::SavePicture(const QString& path) const { return m_painter.WritePicture(path, size()); }

bool IPlotter::SavePictureAs() {
    // exec runs a nested event loop in which the dialog may be deleted; the QPointer turns null
    // then and is checked after exec.
    QPointer<QFileDialog> dialog = new QFileDialog(window(), QStringLiteral("Сохранение рисунка"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")});
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(QStringLiteral("График.png"));
    // The new default suffix follows the chosen filter, so a bare name gets ".svg" under the SVG
    // filter.
    connect(dialog, &QFileDialog::filterSelected, dialog, [d = dialog.data()](const QString& filter) {
        d->setDefaultSuffix(filter.contains(QStringLiteral("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    const QString path = accepted ? dialog->selectedFiles().constFirst() : QString();
    // Deleting through data() is a no-op when the dialog is already gone.
    delete dialog.data();
    if (!accepted) return false;
    if (SavePicture(path)) return true;
    QMessageBox::warning(window(), windowTitle(), QStringLiteral("Не удалось сохранить рисунок в файле\n") + path);
    return false;
}

void IPlotter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds(rect());
    m_painter.Paint(painter, bounds);
    if (m_reading.isEmpty()) return;

    // The reading sits in the upper right corner of the curves' area, over a vertical marker.
    const filters::ui::PlotLayout layout = m_painter.LayoutIn(bounds);
    // Width 0 is a cosmetic one-pixel pen.
    painter.setPen(QPen(QColor(200, 60, 60), 0, Qt::DashLine));
    painter.drawLine(QPointF(m_readingPos.x(), layout.data.top()), QPointF(m_readingPos.x(), layout.data.bottom()));
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(m_reading) + 8;
    const double h = metrics.height() + 4;
    // The box is the text plus 8 by 4 pixels of padding, placed 2 pixels inside the top right
    // corner of the data rectangle.
    const QRectF box(layout.data.right() - w - 2, layout.data.top() + 2, w, h);
    painter.fillRect(box, QColor(255, 255, 255, 230));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(box, Qt::AlignCenter, m_reading);
}

void IPlotter::mouseMoveEvent(QMouseEvent* event) {
    UpdateReading(event->position());
    QWidget::mouseMoveEvent(event);
}

void IPlotter::leaveEvent(QEvent* event) {
    // With the reading empty, paintEvent draws neither marker nor box.
    m_reading.clear();
    update();
    QWidget::leaveEvent(event);
}

void IPlotter::UpdateReading(QPointF pos) {
    double hz = 0.0, value = 0.0;
    const QRectF bounds(rect());
    QString reading;
    if (m_painter.ReadingAt(bounds, pos, hz, value))
        reading = ReadingText(m_painter.LayoutIn(bounds).frequency, hz, value, m_painter.ValueUnit());
    // The marker follows the pointer's x, so a repaint is needed when either the text or the
    // position changed.
    if (reading == m_reading && pos == m_readingPos) return;
    m_reading = reading;
    m_readingPos = pos;
    update();
}
