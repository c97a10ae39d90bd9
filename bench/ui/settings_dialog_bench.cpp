// The settings dialog as the user meets it: opening it (panels built, curves plotted),
// switching the shown kind, and "Установить" in the FIR panel. Offscreen, so this is the library's own work, not a display's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/filter_set.h"
#include "ui/control_id.h"
#include "ui/filter_settings_dlg.h"
#include "ui/install.h"
#include "ui/param_grid.h"

namespace {

// A set at 1000 Hz with both IIR kinds designed.
struct DesignedSet {
    DesignedSet() {
        filters::ui::InstallUserInterface();  // the kinds' panels
        set.SetSampleRate(1000.0f);
        static_cast<CButterworthFilter*>(set.KindAt(0))->SetParamsAndSynthesize(1000.0f, 100.0f, 4, 3.0f);
        static_cast<CChebyshevFilter*>(set.KindAt(1))->SetParamsAndSynthesize(1000.0f, 100.0f, 4, 1.0f);
    }
    CFilterSet set;
};

void OpenDialog(benchmark::State& state) {
    DesignedSet designed;
    for (auto _ : state) {
        CFilterSettingsDlg dialog(designed.set, 0);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.SelectedType());
    }
}
BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond);

// One switch per iteration, round the three kinds.
void SwitchKinds(benchmark::State& state) {
    DesignedSet designed;
    CFilterSettingsDlg dialog(designed.set, 0);
    dialog.show();
    QApplication::processEvents();
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("typeList"));
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % CFilterSet::kKindCount;
        list->setCurrentIndex(index);
        dialog.OnSelchangeFilterType();
        QApplication::processEvents();
    }
}
BENCHMARK(SwitchKinds)->Unit(benchmark::kMillisecond);

// "Установить" in the FIR panel: the band count taken and the shown band table built anew.
void SetBands(benchmark::State& state) {
    filters::ui::InstallUserInterface();
    CSymmetricFIRKind kind;
    kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0.0, 0.0, 2, {{0, 100, 1, 1}, {150, 500, 0, 1}});
    QWidget area;
    area.resize(435, 195);
    kind.CreateControls(&area);
    area.show();
    auto* bands = qobject_cast<QLineEdit*>(
        qobject_cast<CParamGrid*>(filters::ui::FindControl(&area, 403))->GetCellWindow(2, 1));
    auto* setBands = qobject_cast<QPushButton*>(filters::ui::FindControl(&area, 10010));
    const QString count = QString::number(state.range(0));
    for (auto _ : state) {
        bands->setText(count);
        bands->setModified(true);
        setBands->click();
        QApplication::processEvents();
    }
    kind.ForgetControls();
}
BENCHMARK(SetBands)->Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
