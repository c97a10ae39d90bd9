// The filter settings dialog: the list of the three kinds, the shown kind's parameter panel, the
// "synthesize" button, the two response plot windows with their toggles, OK and "Отмена".
//
// The dialog works on the kinds of a filter set without the manager's lock: the kinds guard
// themselves, and the chosen index is handed back to the caller rather than written into the set.
// GUI thread only.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>

#include "ui/plot_dlg.h"
#include "ui/plot_widget.h"

class CFilterKind;
class CFilterSet;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class CFilterSettingsDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTypeListId = 2001;
    static constexpr int kParameterAreaId = 2002;
    static constexpr int kMagnitudeButtonId = 2004;
    static constexpr int kPhaseButtonId = 2005;
    static constexpr int kNotSynthesizedId = 2006;
    static constexpr int kSynthesizeId = 2007;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kRefreshMilliseconds = 250;

    // initialIndex: the kind selected when the dialog opens (the set's current one).
    CFilterSettingsDlg(CFilterSet& set, int initialIndex, QWidget* parent = nullptr);
    ~CFilterSettingsDlg() override;

    int SelectedType() const { return m_selectedType; }
    CPlotDlg* MagnitudePlot() const { return m_magnitudePlot; }
    CPlotDlg* PhasePlot() const { return m_phasePlot; }
    QWidget* ParameterArea() const { return m_parameterArea; }

    // The list's selection changed: hide the old panel, show the new kind's, refill the plots.
    void OnSelchangeFilterType();
    // The shown kind takes the panel's input; the label and the plots follow the result.
    bool OnSynthesize();

public slots:
    void accept() override;  // OK: synthesize, then end with OK whatever the result

private:
    void OnMagnitudeToggled(bool checked);
    void OnPhaseToggled(bool checked);
    void ShowPlot(CPlotDlg* plot, bool shown, int slot);
    // Plots of the shown kind from its curves, or cleared; the toggles follow.
    void RefreshPlots();
    void RefreshPlot(CPlotDlg* plot, QPushButton* toggle, bool& suspended, bool magnitude);
    // Another thread changed the shown kind (rate, load): its panel and plots follow.
    void OnRefreshTimer();
    CFilterKind* ShownKind() const;

    CFilterSet& m_set;
    int m_selectedType = -1;
    int m_shownIndex = -1;
    std::uint64_t m_shownRevision = 0;
    QPointer<QComboBox> m_typeList;
    QPointer<QWidget> m_parameterArea;
    QPointer<QPushButton> m_magnitudeButton;
    QPointer<QPushButton> m_phaseButton;
    QPointer<QLabel> m_notSynthesizedLabel;
    QPointer<QPushButton> m_synthesizeButton;
    QPointer<QPushButton> m_okButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<CPlotDlg> m_magnitudePlot;
    QPointer<CPlotDlg> m_phasePlot;
    QPointer<QTimer> m_refreshTimer;
    bool m_magnitudeSuspended = false;
    bool m_phaseSuspended = false;
};
