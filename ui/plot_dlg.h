// The response plot window: a small modeless window owned by the settings dialog that shows one
// curve of the filter kind on view, or "Фильтр не синтезирован!" while there is none, and that
// releases the dialog's toggle button when the user closes it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class IPlotter;

class CPlotDlg : public QDialog {
    Q_OBJECT

public:
    // Control ids of the window.
    static constexpr int kPlotId = 2000;
    static constexpr int kCloseId = 2;
    static constexpr int kLabelId = 2008;

    // toggleButton: the owner's button that shows this window, unchecked when it closes.
    CPlotDlg(QAbstractButton* toggleButton, QWidget* owner);
    ~CPlotDlg() override;

    // Title of the window ("АЧХ", "ФЧХ"); set before Create.
    void SetTitle(const QString& title) { m_title = title; }
    // Builds the hidden window and its controls; false when it exists already.
    bool Create();

    // Plots a copy of values, equally spaced over from .. to Hz, with every value that is not a
    // finite number as 0, and hides the label. False (the window keeps what it showed, but no
    // curve counts as plotted) for no values, a span that is not finite or whose start is not
    // below its end, short memory, or a window not yet created.
    bool SetCurve(const std::vector<float>& values, float from, float to);
    // Removes the plot and shows the label; true.
    bool ClearPlot();

    bool HasCurve() const { return m_hasCurve; }
    const std::vector<float>& Curve() const { return m_curve; }
    float CurveFrom() const { return m_curveFrom; }
    float CurveTo() const { return m_curveTo; }
    IPlotter* Plotter() const { return m_plotter; }

public slots:
    void reject() override;  // Esc: as "Закрыть"

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void OnClose();

    QPointer<QLabel> m_label;
    QPointer<QPushButton> m_closeButton;
    QPointer<IPlotter> m_plotter;
    QString m_title;
    std::vector<float> m_curve;
    float m_curveFrom = 0.0f;
    float m_curveTo = 0.0f;
    bool m_hasCurve = false;
    bool m_created = false;
    QPointer<QAbstractButton> m_toggleButton;
    QRect m_clientRect, m_plotRect, m_closeRect, m_labelRect;
};
