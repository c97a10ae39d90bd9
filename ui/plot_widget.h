// The plotter: a widget that shows graphical objects (curves over a frequency span) through
// CPlotPainter, reads out the frequency and value under the mouse, and saves its picture as PNG
// or SVG.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "ui/plot_painter.h"

class QAction;

// How a graphical object is drawn; a default-constructed record gives the plotter's defaults.
struct PL_GRAPHIC_ATTRIBUTES {
    QColor color{0, 70, 200};
    double width = 1.0;  // pixels
};

class IPlotter : public QWidget {
    Q_OBJECT

public:
    explicit IPlotter(QWidget* parent = nullptr);

    // Takes the place of the dialog's control with this id (its controlId property): same parent,
    // geometry, name and id; the control itself is deleted. False when there is no such control.
    bool SubclassDialogItem(int id, QWidget* dialog);

    // Removes every object and redraws the empty plot.
    bool DeleteAllObjects();
    // Adds count values as one curve equally spaced over from .. to Hz and redraws. attributes
    // null: the defaults. reserved is not used. False, nothing added, for no values or a span
    // that is not finite or runs backwards.
    bool AddGraphicalObject(const float* values, std::size_t count, float from, float to,
                            const PL_GRAPHIC_ATTRIBUTES* attributes, const void* reserved);

    std::size_t ObjectCount() const { return m_painter.CurveCount(); }
    std::vector<float> ObjectValues(std::size_t index) const { return m_painter.CurveValues(index); }
    void SetValueUnit(const QString& unit);

    // The reading shown for the mouse position ("125.0 Гц: 0.7071"), empty while the mouse is
    // not over the curves' area.
    const QString& Reading() const { return m_reading; }
    // The picture at the widget's size, PNG or (name ending in ".svg") SVG; false when it could
    // not be written (an old file stays as it was).
    bool SavePicture(const QString& path) const;
    // Asks for a file name (PNG or SVG) and saves there; false when cancelled or not written.
    bool SavePictureAs();
    QAction* SaveAction() const { return m_saveAction; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateReading(QPointF pos);

    filters::ui::CPlotPainter m_painter;
    QString m_reading;
    QPointF m_readingPos;
    QAction* m_saveAction = nullptr;
};
