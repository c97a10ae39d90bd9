// A host filtering without pause on its own thread while the user works in the settings dialog:
// opens it, switches kinds, synthesizes valid and refused input, cancels and confirms; meanwhile
// the host also changes the rate. Every accepted block has one output per input; built under
// ThreadSanitizer this also shows the panels, curves and commits take the kinds' locks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "manager/filter_factory.h"
#include "support/ui_test_environment.h"
#include "ui/control_id.h"
#include "ui/filter_settings_dlg.h"
#include "ui/param_grid.h"

namespace {

using filters::testing::ModalAnswerer;

QWidget* DialogControl(QWidget* dialog, int id) {
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (filters::ui::ControlId(child) == id) return child;
    }
    return nullptr;
}

QLineEdit* ValueCell(QWidget* dialog, int row) {
    for (CParamGrid* grid : dialog->findChildren<CParamGrid*>()) {
        if (grid->isVisible()) return qobject_cast<QLineEdit*>(grid->GetCellWindow(row, 1));
    }
    return nullptr;
}

void Click(QWidget* dialog, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(DialogControl(dialog, id)), Qt::LeftButton);
}

void Pick(QWidget* dialog, int index) {
    auto* list = qobject_cast<QComboBox*>(DialogControl(dialog, CFilterSettingsDlg::kTypeListId));
    list->setCurrentIndex(index);
    static_cast<CFilterSettingsDlg*>(dialog)->OnSelchangeFilterType();
}

void Type(QWidget* dialog, int row, const char* text) {
    QLineEdit* edit = ValueCell(dialog, row);
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(text));
    edit->setModified(true);
}

// The user's session: kinds switched, a design accepted, one refused (its box answered), and
// the dialog ended by the button given.
void Session(QWidget* dialog, int endButton, const char* cutoff) {
    Pick(dialog, 1);
    Pick(dialog, 2);
    Pick(dialog, 0);
    Type(dialog, 1, cutoff);
    Click(dialog, CFilterSettingsDlg::kSynthesizeId);
    Type(dialog, 2, "nan");
    {
        ModalAnswerer box([](QWidget* modal) {
            if (auto* message = qobject_cast<QMessageBox*>(modal)) message->button(QMessageBox::Ok)->click();
        });
        Click(dialog, CFilterSettingsDlg::kSynthesizeId);
    }
    Pick(dialog, 1);
    Type(dialog, 1, "40");
    Click(dialog, CFilterSettingsDlg::kSynthesizeId);
    Click(dialog, endButton);
}

TEST(SettingsDialogThreads, HostFiltersOnWhileTheDialogWorks) {
    IFilter* filter = CFilterFactory::NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0}, wrongSizes{0}, refused{0};
    std::thread host([&] {
        std::vector<float> in(128), out;
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.1f * static_cast<float>(i));
        long n = 0;
        while (!stop.load()) {
            if (filter->Filter(in, out)) {
                ++blocks;
                if (out.size() != in.size()) ++wrongSizes;
            } else {
                ++refused;
            }
            if (++n % 200 == 0) filter->SetSampleRate(n % 400 == 0 ? 1000.0f : 2000.0f);
        }
    });
    for (const int end : {CFilterSettingsDlg::kCancelId, CFilterSettingsDlg::kOkId}) {
        ModalAnswerer answer([end](QWidget* modal) {
            ASSERT_NE(qobject_cast<CFilterSettingsDlg*>(modal), nullptr);
            Session(modal, end, end == CFilterSettingsDlg::kOkId ? "150" : "120");
        });
        EXPECT_EQ(filter->ShowSettingsDialog(nullptr), end == CFilterSettingsDlg::kOkId);
        EXPECT_TRUE(answer.Answered());
    }
    // Let the host run on a little after the dialogs before it stops.
    const long seen = blocks.load();
    EXPECT_TRUE(QTest::qWaitFor([&] { return blocks.load() > seen + 10; }, 10000));
    stop = true;
    host.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(wrongSizes.load(), 0);
    CFilterFactory::DestroyFilter(filter);
}

}  // namespace
