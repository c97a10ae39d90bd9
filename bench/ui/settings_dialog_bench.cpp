// The settings dialog as the user meets it: opening it (panels built, curves plotted) and
// switching the shown kind. Offscreen, so this is the library's own work, not a display's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "manager/filter_set.h"
#include "ui/filter_settings_dlg.h"

namespace {

// A set at 1000 Hz with both IIR kinds designed.
struct DesignedSet {
    DesignedSet() {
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

}  // namespace
