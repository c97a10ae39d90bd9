/*
 * Builds and runs the filter settings dialog over the kinds of a CFilterSet. The list selection
 * decides which kind's panel is built in the parameter area. Synthesize makes that kind apply the
 * panel's input and refills the two plot windows, which their checkable buttons show or hide. A
 * timer compares the shown kind's revision and rebuilds the panel and plots when another thread
 * changed it. RunSettingsDialog runs the dialog modally through RunWindowTask and returns 1 for
 * OK, 2 for cancel or a dialog lost with its parent, and -1 when the task did not run.
 */
#include "ui/filter_settings_dlg.h"

#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "kinds/filter_kind.h"
#include "manager/filter_set.h"
#include "ui/control_id.h"
#include "ui/dialog_units.h"
#include "ui/panel_fonts.h"
#include "ui/plot_dlg.h"
#include "ui/plot_widget.h"
#include "ui/settings_dialog_run.h"
#include "ui/wait_cursor.h"
#include "ui/window_runner.h"

using filters::ui::DialogRect;
using filters::ui::SetControlId;

namespace {

// Auto-default is off on every button, so only OK, which is set as the default, answers Enter.
QPushButton* MakeButton(QWidget* parent, const char* text, const char* name, int id, QRect rect) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    SetControlId(button, name, id);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CFilterSettingsDlg::CFilterSettingsDlg(CFilterSet& set, int initialIndex, QWidget* parent)
    : QDialog(parent), m_set(set) {
    setWindowTitle(QString::fromUtf8("Настройка фильтров"));
    setFont(filters::ui::DialogFont());
    // The size is given in dialog units: 317 x 234 units become a fixed 476 x 380 pixels (475.5
    // rounds up to 476, 380.25 rounds down to 380).
    setFixedSize(filters::ui::DialogSize(317, 234));

    // Group boxes first, so the controls they frame stack above them.
    auto* parameters = new QGroupBox(QString::fromUtf8("Параметры"), this);
    parameters->setGeometry(DialogRect(7, 28, 303, 135));
    auto* responses = new QGroupBox(QString::fromUtf8("Частотные характеристики"), this);
    responses->setGeometry(DialogRect(7, 166, 129, 61));

    auto* typeLabel = new QLabel(QString::fromUtf8("Тип фильтра:"), this);
    typeLabel->setGeometry(DialogRect(7, 7, 46, 8));
    m_typeList = new QComboBox(this);
    SetControlId(m_typeList, "typeList", kTypeListId);
    // The combo box keeps the position and width of its template rectangle, but its height comes
    // from its own size hint.
    const QRect listRect = DialogRect(54, 7, 256, 103);
    m_typeList->setGeometry(listRect.x(), listRect.y(), listRect.width(),
                            m_typeList->sizeHint().height());

    m_parameterArea = new QWidget(this);
    SetControlId(m_parameterArea, "parameterArea", kParameterAreaId);
    m_parameterArea->setGeometry(DialogRect(13, 38, 290, 120));
    m_parameterArea->setBackgroundRole(QPalette::Mid);
    m_parameterArea->setAutoFillBackground(true);

    m_magnitudeButton = MakeButton(this, "Амплитудно - частотная \n харктеристика", "magnitudeButton",
                                   kMagnitudeButtonId, DialogRect(14, 179, 96, 18));
    m_phaseButton = MakeButton(this, "Фазо - частотная \n характеристика", "phaseButton",
                               kPhaseButtonId, DialogRect(14, 199, 95, 18));
    m_magnitudeButton->setCheckable(true);
    m_phaseButton->setCheckable(true);

    m_notSynthesizedLabel = new QLabel(QString::fromUtf8("Фильтр не синтезирован !"), this);
    SetControlId(m_notSynthesizedLabel, "notSynthesizedLabel", kNotSynthesizedId);
    m_notSynthesizedLabel->setGeometry(DialogRect(141, 170, 169, 8));
    m_notSynthesizedLabel->setAlignment(Qt::AlignCenter);

    m_synthesizeButton = MakeButton(this, "Синтезировать \n фильтр", "synthesizeButton", kSynthesizeId,
                                    DialogRect(149, 186, 83, 29));
    m_okButton = MakeButton(this, "OK", "okButton", kOkId, DialogRect(260, 186, 50, 14));
    m_okButton->setDefault(true);
    m_cancelButton = MakeButton(this, "Отмена", "cancelButton", kCancelId, DialogRect(260, 201, 50, 14));

    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor calls
    // the handler itself further down.
    connect(m_typeList, &QComboBox::activated, this, [this](int) { OnSelchangeFilterType(); });
    connect(m_synthesizeButton, &QPushButton::clicked, this, [this] { OnSynthesize(); });
    connect(m_magnitudeButton, &QPushButton::clicked, this, &CFilterSettingsDlg::OnMagnitudeToggled);
    connect(m_phaseButton, &QPushButton::clicked, this, &CFilterSettingsDlg::OnPhaseToggled);
    connect(m_okButton, &QPushButton::clicked, this, &CFilterSettingsDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CFilterSettingsDlg::reject);

    // Initialisation: the kinds by name in the set's order, the given one selected.
    for (int i = 0; i < CFilterSet::kKindCount; ++i) {
        const CFilterKind* kind = m_set.KindAt(i);
        // A missing kind still gets an empty item, so list indices stay equal to the set's kind
        // indices.
        m_typeList->addItem(kind != nullptr ? QString::fromStdString(kind->GetName()) : QString());
    }
    // An out-of-range index leaves the first item current, which addItem selected when the list
    // was filled.
    if (initialIndex >= 0 && initialIndex < CFilterSet::kKindCount) m_typeList->setCurrentIndex(initialIndex);
    m_selectedType = m_typeList->currentIndex();

    // Both plot windows exist before the first OnSelchangeFilterType, so RefreshPlots has windows
    // to fill.
    m_magnitudePlot = new CPlotDlg(m_magnitudeButton, this);
    m_magnitudePlot->SetTitle(QString::fromUtf8("АЧХ"));
    m_magnitudePlot->Create();
    m_phasePlot = new CPlotDlg(m_phaseButton, this);
    m_phasePlot->SetTitle(QString::fromUtf8("ФЧХ"));
    m_phasePlot->Create();

    OnSelchangeFilterType();

    // Tab order of the resource: the list, the panel's fields, then the buttons.
    setTabOrder(m_typeList, m_magnitudeButton);
    setTabOrder(m_magnitudeButton, m_phaseButton);
    setTabOrder(m_phaseButton, m_synthesizeButton);
    setTabOrder(m_synthesizeButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_typeList->setFocus(Qt::OtherFocusReason);

    // The timer starts only after the panel has been built. Its first tick therefore compares
    // against the revision recorded by OnSelchangeFilterType.
    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &CFilterSettingsDlg::OnRefreshTimer);
    m_refreshTimer->start(kRefreshMilliseconds);
}

CFilterSettingsDlg::~CFilterSettingsDlg() {
    // The panels live in the parameter area: the kinds drop them before the area goes.
    m_shownIndex = -1;
    // With the shown index cleared, ShownKind finds no kind while the set drops every kind's
    // controls.
    m_set.ForgetAllControls();
    delete m_magnitudePlot.data();
    delete m_phasePlot.data();
}

CFilterKind* CFilterSettingsDlg::ShownKind() const {
    return m_shownIndex >= 0 ? m_set.KindAt(m_shownIndex) : nullptr;
}

void CFilterSettingsDlg::OnSelchangeFilterType() {
    CWaitCursor wait;
    const int index = m_typeList->currentIndex();
    m_selectedType = index;
    CFilterKind* kind = m_set.KindAt(index);
    if (kind == nullptr) return;
    m_notSynthesizedLabel->setVisible(!kind->IsSynthesized());
    // The previous kind hides its panel before the new kind builds its own in the same area. On
    // the first call there is no previous kind.
    if (CFilterKind* previous = ShownKind()) {
        previous->HideControls();
        m_parameterArea->update();
    }
    m_shownIndex = index;
    // The revision is recorded before CreateControls, so the timer catches any change made after
    // this snapshot.
    m_shownRevision = kind->GetRevision();
    kind->CreateControls(m_parameterArea);
    RefreshPlots();
}

bool CFilterSettingsDlg::OnSynthesize() {
    const int index = m_typeList->currentIndex();
    CFilterKind* kind = m_set.KindAt(index);
    if (kind == nullptr) return false;
    bool ok = false;
    {
        // This wait cursor ends with ApplyInput, so a failed synthesis returns with the normal
        // cursor. The second one covers only the plot refresh after a success.
        CWaitCursor wait;
        ok = kind->ApplyInput();
    }
    // The label appears after any failed apply, even when the kind had been synthesized before.
    if (m_notSynthesizedLabel != nullptr) m_notSynthesizedLabel->setVisible(!ok);
    if (!ok) return false;
    CWaitCursor wait;
    m_shownRevision = kind->GetRevision();
    RefreshPlots();
    return true;
}

void CFilterSettingsDlg::accept() {
    // OnSynthesize may first show a modal refusal box; once that is answered, the dialog still
    // closes with OK.
    OnSynthesize();
    m_selectedType = m_typeList->currentIndex();
    QDialog::accept();
}

void CFilterSettingsDlg::RefreshPlots() {
    RefreshPlot(m_magnitudePlot, m_magnitudeButton, m_magnitudeSuspended, true);
    RefreshPlot(m_phasePlot, m_phaseButton, m_phaseSuspended, false);
}

void CFilterSettingsDlg::RefreshPlot(CPlotDlg* plot, QPushButton* toggle, bool& suspended, bool magnitude) {
    CFilterKind* kind = ShownKind();
    if (plot == nullptr || toggle == nullptr || kind == nullptr) return;
    // The plot is cleared first, so a kind without a curve leaves an empty plot instead of the
    // previous one.
    plot->ClearPlot();
    std::vector<float> values;
    float from = 0.0f, to = 0.0f;
    const bool hasCurve = magnitude ? kind->GetMagnitudeCurve(values, from, to)
                                    : kind->GetPhaseCurve(values, from, to);
    // When the curve vanishes while its plot is shown, the plot is hidden and its toggle disabled,
    // and suspended records this. When a curve returns, only a suspended plot is shown again and
    // its toggle re-enabled. An unchecked toggle just keeps an empty, hidden plot.
    if (hasCurve) {
        plot->SetCurve(values, from, to);
        if (suspended) {
            suspended = false;
            plot->show();
            toggle->setEnabled(true);
        }
    } else if (toggle->isChecked()) {
        suspended = true;
        plot->hide();
        toggle->setEnabled(false);
    }
}

void CFilterSettingsDlg::OnMagnitudeToggled(bool checked) { ShowPlot(m_magnitudePlot, checked, 0); }

void CFilterSettingsDlg::OnPhaseToggled(bool checked) { ShowPlot(m_phasePlot, checked, 1); }

void CFilterSettingsDlg::ShowPlot(CPlotDlg* plot, bool shown, int slot) {
    if (plot == nullptr) return;
    // First shown beside the dialog, the magnitude above the phase; later where the user left it.
    if (shown && !plot->property("placed").toBool()) {
        const QRect frame = frameGeometry();
        const int gap = 8;
        // With the dialog's right edge at x = 500, the plot goes to x = 508. The phase plot (slot
        // 1) goes one plot height plus the gap lower.
        plot->move(frame.right() + gap, frame.top() + slot * (plot->frameGeometry().height() + gap));
        // The dynamic "placed" property makes later toggles keep the position the user chose.
        plot->setProperty("placed", true);
    }
    plot->setVisible(shown);
}

void CFilterSettingsDlg::OnRefreshTimer() {
    CFilterKind* kind = ShownKind();
    // Equal revisions mean nothing has changed since the last panel build or synthesis.
    if (kind == nullptr || kind->GetRevision() == m_shownRevision) return;
    // A rate change or a load on the host's thread: show what the kind holds now.
    m_shownRevision = kind->GetRevision();
    // CreateControls runs again on the already shown kind, in the same area, to bring its panel up
    // to date.
    kind->CreateControls(m_parameterArea);
    m_notSynthesizedLabel->setVisible(!kind->IsSynthesized());
    RefreshPlots();
}

namespace filters::ui {

int RunSettingsDialog(CFilterSet& set, QWidget* parent, int initialIndex, int* chosen) {
    int result = -1;
    // result is filled only inside the task; when RunWindowTask reports that the task did not run,
    // -1 is returned.
    const bool ran = RunWindowTask([&]() {
        QPointer<CFilterSettingsDlg> dialog = new CFilterSettingsDlg(set, initialIndex, parent);
        // With a parent, only that parent's window is blocked; without one, every window of the
        // application is.
        dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        const int code = dialog->exec();
        // The QPointer turns null when the dialog is destroyed during exec, so nothing touches it
        // afterwards.
        if (dialog == nullptr) {  // the parent went during the run, and the dialog with it
            result = 2;
            return true;
        }
        result = code == QDialog::Accepted ? 1 : 2;
        if (result == 1 && chosen != nullptr) *chosen = dialog->SelectedType();
        // The dialog is deleted explicitly because its parent may outlive the run; its destructor
        // drops the panels and the plot windows.
        delete dialog.data();
        return true;
    });
    return ran ? result : -1;
}

}  // namespace filters::ui
