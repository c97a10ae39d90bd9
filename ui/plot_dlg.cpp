/*
 * Builds the plot window's controls in dialog units, attaches the plotter to the framed plot area,
 * and shows either the one curve handed to SetCurve or the "not synthesized" label. OnInitDialog
 * records the client, plot, button and label rectangles at the end of Create, and resizeEvent
 * moves the controls from those by the change in client size. Closing by button, Esc or the title
 * bar only hides the window and unchecks the owner's toggle button.
 */
#include "ui/plot_dlg.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>
#include <new>

#include "ui/control_id.h"
#include "ui/dialog_units.h"
#include "ui/panel_fonts.h"
#include "ui/plot_widget.h"

using filters::ui::DialogRect;
using filters::ui::DialogSize;
using filters::ui::SetControlId;

CPlotDlg::CPlotDlg(QAbstractButton* toggleButton, QWidget* owner)
    : QDialog(owner), m_plotter(new IPlotter), m_toggleButton(toggleButton) {}

CPlotDlg::~CPlotDlg() { delete m_plotter.data(); }

bool CPlotDlg::Create() {
    // Create builds the controls once; any later call changes nothing and returns false.
    if (m_created) return false;
    setWindowTitle(QStringLiteral("Плоттер"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFont(filters::ui::DialogFont());
    resize(DialogSize(260, 134));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(DialogRect(7, 7, 246, 102));
    SetControlId(frame, "plotArea", kPlotId);

    m_closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    m_closeButton->setGeometry(DialogRect(203, 113, 50, 14));
    SetControlId(m_closeButton, "closeButton", kCloseId);
    connect(m_closeButton, &QPushButton::clicked, this, &CPlotDlg::OnClose);

    m_label = new QLabel(QStringLiteral("Фильтр не синтезирован!"), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(DialogRect(7, 119, 132, 8));
    SetControlId(m_label, "notSynthesizedLabel", kLabelId);

    m_created = true;
    // Runs last, when every control exists: it replaces the placeholder title with m_title and
    // records the rectangles that resizeEvent adjusts.
    OnInitDialog();
    return true;
}

void CPlotDlg::OnInitDialog() {
    setWindowTitle(m_title);
    m_plotter->SubclassDialogItem(kPlotId, this);
    m_label->show();
    m_clientRect = rect();
    m_plotRect = m_plotter->geometry();
    m_closeRect = m_closeButton->geometry();
    m_labelRect = m_label->geometry();
}

bool CPlotDlg::SetCurve(const std::vector<float>& values, float from, float to) {
    // Cleared before any check, so every false return leaves HasCurve false even though the
    // plotter keeps showing the earlier curve.
    m_hasCurve = false;
    if (!m_created || values.empty() || !std::isfinite(from) || !std::isfinite(to) || !(from < to)) return false;
    try {
        m_curve = values;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_curveFrom = from;
    m_curveTo = to;
    for (float& v : m_curve) {
        if (!std::isfinite(v)) v = 0.0f;
    }
    m_hasCurve = true;
    m_label->hide();
    m_plotter->DeleteAllObjects();
    const PL_GRAPHIC_ATTRIBUTES attributes;
    // The plotter gets the member copy's buffer, not the caller's, with non-finite values already
    // zeroed, and default-constructed attributes.
    m_plotter->AddGraphicalObject(m_curve.data(), m_curve.size(), m_curveFrom, m_curveTo, &attributes, nullptr);
    return true;
}

bool CPlotDlg::ClearPlot() {
    if (m_plotter) m_plotter->DeleteAllObjects();
    if (m_label) m_label->show();
    return true;
}

void CPlotDlg::OnClose() {
    hide();
    if (m_toggleButton) m_toggleButton->setChecked(false);
}

void CPlotDlg::reject() { OnClose(); }

void CPlotDlg::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window and its controls alive for the next showing.
    event->ignore();  // hidden, never destroyed
    OnClose();
}

void CPlotDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    if (!m_created || size.width() == 0 || size.height() == 0) return;
    // Changes are relative to the last client size: going from 400 to 430 wide gives dx 30, so the
    // plot's right edge grows by 30 and the button and label shift 30 to the right.
    const int dx = size.width() - m_clientRect.width();
    const int dy = size.height() - m_clientRect.height();
    m_plotRect.setRight(m_plotRect.right() + dx);
    m_plotRect.setBottom(m_plotRect.bottom() + dy);
    if (m_plotter) m_plotter->setGeometry(m_plotRect);
    m_closeRect.translate(dx, dy);
    if (m_closeButton) m_closeButton->move(m_closeRect.topLeft());
    m_labelRect.translate(dx, dy);
    if (m_label) m_label->move(m_labelRect.topLeft());
    m_clientRect = rect();
}
