/*
 * Builds the parameter panel of the two IIR kinds as one template over the kind type, and sends a
 * generic kind to its panel maker. Create builds the grid once and refreshes the values from the
 * kind's snapshot on each call. Apply reads only the edited fields and checks all three before
 * calling ApplyPanelValues. It clears the modified flags only after the kind accepts the values.
 * The value edits belong to the grid; the panel holds them through QPointers.
 */
#include "ui/iir_panel.h"

#include <array>
#include <cmath>

#include <QLineEdit>
#include <QPointer>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "platform/number_text.h"
#include "ui/control_id.h"
#include "ui/field_message.h"
#include "ui/fir_panel.h"
#include "ui/panel_fonts.h"
#include "ui/param_grid.h"

namespace filters::ui {
namespace {

constexpr int kRows = 4;
constexpr int kValueColumnWidth = 70;
constexpr int kRowHeight = 30;
constexpr const char* kRefusal = "Неправильно задан параметр!";

struct IIRPanelLook {
    int windowId;
    int labelColumnWidth;
    const char* levelLabel;
};

// Rows: 0 rate (shown only), 1 cut-off, 2 order, 3 the level.
enum Row { kRateRow, kCutoffRow, kOrderRow, kLevelRow };

template <class Kind>
class CIIRPanel final : public IKindPanel {
public:
    CIIRPanel(Kind& kind, const IIRPanelLook& look) : m_kind(kind), m_look(look) {}

    // Deleting the grid takes down its canvas and cell edits, and the QPointers in m_values become
    // null.
    ~CIIRPanel() override { delete m_grid.data(); }  // the windows go with the panel

    bool Create(QWidget* parent) override {
        if (parent == nullptr) return false;
        // A later Create reuses the grid already built and only refreshes its values.
        if (m_grid == nullptr && !Build(parent)) return false;
        ShowValues();
        m_grid->show();
        m_grid->raise();
        return true;
    }

    bool Hide() override {
        if (m_grid == nullptr) return false;
        m_grid->hide();
        return true;
    }

    bool Apply() override {
        const typename Kind::PanelValues shown = m_kind.PanelSnapshot();
        // Each field starts from the snapshot, so an unedited field passes its stored value
        // through unchanged. The cut-off must be positive and at most half the rate: with rate
        // 44100, 22050 passes and 22050.5 is refused.
        float cutoff = shown.cutoff, order = shown.order, level = shown.level;
        // Every field is read and checked before anything is handed over; a field the user did
        // not edit keeps the stored value rather than its rounded text.
        if (!Read(kCutoffRow, cutoff) || !(cutoff > 0.0f) || shown.rate / 2.0f < cutoff)
            return Refuse(kCutoffRow);
        // The bound is 2^31: an order of 0.5 passes, and 2147483648 is refused.
        if (!Read(kOrderRow, order) || !(order > 0.0f) || !(order < 2147483648.0f))
            return Refuse(kOrderRow);
        if (!Read(kLevelRow, level) || !(level > 0.0f)) return Refuse(kLevelRow);
        // If the kind refuses, no field message is shown and the modified flags stay set, so the
        // next Apply reads the same text again.
        if (!m_kind.ApplyPanelValues(cutoff, order, level)) return false;
        // Flags are cleared from the cut-off row on; the rate row is read-only and never read.
        for (int row = kCutoffRow; row < kRows; ++row) {
            if (m_values[row] != nullptr) m_values[row]->setModified(false);
        }
        return true;
    }

    // The four current values, "%.3f", into the value cells.
    bool ShowValues() {
        const typename Kind::PanelValues values = m_kind.PanelSnapshot();
        const std::array<float, kRows> shown{values.rate, values.cutoff, values.order, values.level};
        for (int row = 0; row < kRows; ++row) {
            // QLineEdit::setText resets the modified flag, so a freshly shown value counts as
            // unedited in the next Apply.
            if (m_values[row] != nullptr)
                m_values[row]->setText(QString::fromStdString(text::FormatFixed(shown[row], 3)));
        }
        return true;
    }

private:
    bool Build(QWidget* parent) {
        auto* grid = new CParamGrid(parent);
        // Id 400 gives the grid the Butterworth name; any other id gives it the Chebyshev name.
        SetControlId(grid, m_look.windowId == 400 ? "butterworthPanel" : "chebyshevPanel",
                     m_look.windowId);
        grid->setBackgroundRole(QPalette::Button);
        grid->setGeometry(parent->rect());
        // Four rows by two 70-pixel columns of 30-pixel rows; the label column is widened after
        // the labels are set.
        if (!grid->Create(kRows, 2, kValueColumnWidth, kRowHeight)) {
            delete grid;
            return false;
        }
        m_grid = grid;
        const std::array<const char*, kRows> labels{"Частота дискретизации", "Частота среза", "Порядок",
                                                    m_look.levelLabel};
        for (int row = 0; row < kRows; ++row) {
            // Cells start with a QLineEdit the grid creates, so both casts are expected to
            // succeed.
            auto* label = qobject_cast<QLineEdit*>(grid->GetCellWindow(row, 0));
            auto* value = qobject_cast<QLineEdit*>(grid->GetCellWindow(row, 1));
            if (label == nullptr || value == nullptr) return false;
            label->setReadOnly(true);
            label->setText(QString::fromUtf8(labels[row]));
            label->setFont(LabelFont());
            value->setFont(ValueFont());
            m_values[row] = value;
        }
        m_values[kRateRow]->setReadOnly(true);
        grid->SetColumnWidth(0, m_look.labelColumnWidth);
        // Recomputes the scroll bars for the widened label column and scrolls back to the first
        // row and column.
        grid->FitToWindow();
        return true;
    }

    // The field's number when the user edited it (false when it is not a finite number); the
    // stored value otherwise.
    bool Read(int row, float& value) const {
        const QLineEdit* edit = m_values[row];
        if (edit == nullptr || !edit->isModified()) return true;
        const double typed = text::AtofC(edit->text().toStdString());
        // Above 3.4e38, just below the largest finite float, the cast to float could overflow, so
        // such values are refused like non-finite text.
        if (!std::isfinite(typed) || std::fabs(typed) > 3.4e38) return false;
        value = static_cast<float>(typed);
        return true;
    }

    bool Refuse(int row) {
        // The message appears beside the offending field; returning false stops Apply before
        // anything is handed over.
        ShowFieldMessage(m_values[row], QString::fromUtf8(kRefusal));
        return false;
    }

    Kind& m_kind;
    IIRPanelLook m_look;
    QPointer<CParamGrid> m_grid;
    std::array<QPointer<QLineEdit>, kRows> m_values;
};

}  // namespace

std::unique_ptr<IKindPanel> MakeIIRPanel(CButterworthFilter& kind) {
    return std::make_unique<CIIRPanel<CButterworthFilter>>(
        kind, IIRPanelLook{400, 200, "Затухание на частоте среза"});
}

std::unique_ptr<IKindPanel> MakeIIRPanel(CChebyshevFilter& kind) {
    return std::make_unique<CIIRPanel<CChebyshevFilter>>(
        kind, IIRPanelLook{401, 220, "Пульсация полосы пропускания (дБ)"});
}

// Tried in order of dynamic type; a kind of none of the three types gets no panel.
std::unique_ptr<IKindPanel> MakeKindPanel(CFilterKind& kind) {
    if (auto* butterworth = dynamic_cast<CButterworthFilter*>(&kind)) return MakeIIRPanel(*butterworth);
    if (auto* chebyshev = dynamic_cast<CChebyshevFilter*>(&kind)) return MakeIIRPanel(*chebyshev);
    if (auto* fir = dynamic_cast<CSymmetricFIRKind*>(&kind)) return MakeFIRPanel(*fir);
    return nullptr;
}

}  // namespace filters::ui
