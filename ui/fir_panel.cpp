/*
 * Builds the parameter panel of a symmetric FIR kind as a CParamGrid. It has fixed rows for rate,
 * method, band count, taps, window, alpha and beta, with a band table per approximation method
 * below them. Create builds the grid once and then refills it from the kind's PanelSnapshot. The
 * method list, the window list and the band-count button change the kind at once and redraw from a
 * fresh snapshot. Apply lays edited fields over the snapshot's values, refuses a bad one with a
 * message and the focus on it, and passes the result to ApplyPanelInput.
 */
#include "ui/fir_panel.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "kinds/symmetric_fir_kind.h"
#include "platform/number_text.h"
#include "ui/control_id.h"
#include "ui/field_message.h"
#include "ui/panel_fonts.h"
#include "ui/param_grid.h"

namespace filters::ui {
namespace {

constexpr int kPanelId = 403;
constexpr int kSetBandsId = 10010;
constexpr int kMethodListId = 10011;
constexpr int kWindowListId = 10012;
constexpr int kRemezTableId = 404;
constexpr int kFourierTableId = 405;
constexpr int kBandRow = 7;  // rows 7 to 9, all columns: the band table

constexpr const char* kParameterRefused = "Неправильно задан параметр!";
constexpr const char* kTapsRefused = "Неправильно задан параметр! (надо > 0!)";
constexpr const char* kBandsRefused = "Неправильно задан параметр! (надо >= 2!)";
constexpr const char* kEdgesRefused = "Неправильно заданы интервалы частот!";
constexpr const char* kDesiredRefused = "Неправильно заданы желаемые значения АЧХ!";

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Edit(const CParamGrid* grid, int row, int column) {
    return grid != nullptr ? qobject_cast<QLineEdit*>(grid->GetCellWindow(row, column)) : nullptr;
}

// The number typed in edit when the user changed it, else stored; false when the typed text is
// not a finite number.
bool ReadNumber(const QLineEdit* edit, double& value) {
    // An untouched field keeps the value passed in, so displayed text, which may carry fewer
    // digits than the stored number, is never read back.
    if (edit == nullptr || !edit->isModified()) return true;
    const double typed = text::AtofC(edit->text().toStdString());
    // Only finiteness is checked here; each caller enforces its own range.
    if (!std::isfinite(typed)) return false;
    value = typed;
    return true;
}

// The band table of one method: edges in row 0, a desired magnitude per band in row 1 and, with
// weights, a weight per band in row 2; column 0 holds the labels.
struct MethodTable {
    const char* name;
    bool hasWeights;
    QPointer<CParamGrid> grid;
    bool built = false;

    int Rows() const { return hasWeights ? 3 : 2; }
    // Edge i sits in column i+1, while band k's desired value and weight sit in the merged cell
    // starting at column 2k+1. With 3 bands, edges fill columns 1 to 6 and band 1's desired value
    // is in column 3.
    QLineEdit* EdgeCell(int i) const { return Edit(grid, 0, i + 1); }
    QLineEdit* DesiredCell(int k) const { return Edit(grid, 1, 2 * k + 1); }
    QLineEdit* WeightCell(int k) const { return hasWeights ? Edit(grid, 2, 2 * k + 1) : nullptr; }
};

class CFIRPanel final : public IKindPanel {
public:
    explicit CFIRPanel(CSymmetricFIRKind& kind) : m_kind(kind) {}

    ~CFIRPanel() override {
        // The band tables sit in the grid as external windows, which the grid lets go of (hidden,
        // without a parent) when it is destroyed: they are the panel's to delete.
        for (MethodTable& table : m_tables) delete table.grid.data();
        delete m_grid.data();
    }

    bool Create(QWidget* parent) override {
        if (parent == nullptr) return false;
        // The grid is built on the first call only. Later calls show it and rewrite the taps, rate
        // and band count from a new snapshot.
        if (m_grid == nullptr && !Build(parent)) return false;
        const CSymmetricFIRKind::PanelValues values = m_kind.PanelSnapshot();
        m_grid->show();
        // raise puts this panel above any other kind's panel in the same parent.
        m_grid->raise();
        SetText(m_tapsEdit, text::FormatInt(values.taps));
        SetText(m_rateEdit, text::FormatFixed(values.rate, 1));
        SetText(m_bandsEdit, text::FormatInt(values.bands));
        return true;
    }

    bool Hide() override {
        if (m_grid == nullptr) return false;
        m_grid->hide();
        return false;  // the base finds no panel of its own: as the other kinds' callers expect
    }

    bool Apply() override {
        const CSymmetricFIRKind::PanelValues shown = m_kind.PanelSnapshot();
        CSymmetricFIRKind::PanelInput input;
        // Alpha and beta start from the chosen window's stored values, or from 0 when no valid
        // window is selected.
        const WND_CHOICE* choice = shown.window >= 0 && shown.window < static_cast<int>(shown.windows.size())
                                       ? &shown.windows[static_cast<std::size_t>(shown.window)]
                                       : nullptr;
        double alpha = choice != nullptr ? choice->alpha : 0.0;
        double beta = choice != nullptr ? choice->beta : 0.0;
        // Fields are checked in this order: alpha, beta, the table rows, then taps. The first
        // refusal ends Apply. The 3.4e38 bound keeps the float casts below finite.
        if (!ReadNumber(m_alphaEdit, alpha) || std::fabs(alpha) > 3.4e38) return Refuse(m_alphaEdit, kParameterRefused);
        if (!ReadNumber(m_betaEdit, beta) || std::fabs(beta) > 3.4e38) return Refuse(m_betaEdit, kParameterRefused);
        input.alpha = static_cast<float>(alpha);
        input.beta = static_cast<float>(beta);
        // Entries start as the stored ones, so only edited cells change them. A table that was
        // never built has no cells and is not read.
        input.edges = shown.edges;
        input.desired = shown.desired;
        input.weights = shown.weights;
        const MethodTable* table = CurrentTable(shown.method);
        if (table != nullptr && table->built) {
            if (!ReadColumn(input.edges, [table](int i) { return table->EdgeCell(i); }, kEdgesRefused)) return false;
            if (!ReadColumn(input.desired, [table](int k) { return table->DesiredCell(k); }, kDesiredRefused))
                return false;
            if (table->hasWeights &&
                !ReadColumn(input.weights, [table](int k) { return table->WeightCell(k); }, kDesiredRefused))
                return false;
        }
        // The cast truncates: 2.7 gives 2 taps, while 0.5 gives 0 and is refused.
        double taps = shown.taps;
        if (!ReadNumber(m_tapsEdit, taps) || !(taps < 2147483648.0) || static_cast<int>(taps) <= 0)
            return Refuse(m_tapsEdit, kTapsRefused);
        input.taps = static_cast<int>(taps);
        // The band count typed without "Установить" is not read: the tables are for the old one.
        if (!m_kind.ApplyPanelInput(input)) return false;
        for (QLineEdit* edit : {m_tapsEdit.data(), m_alphaEdit.data(), m_betaEdit.data()}) {
            if (edit != nullptr) edit->setModified(false);
        }
        if (table != nullptr) ClearModified(*table);
        return true;
    }

private:
    bool Build(QWidget* parent) {
        // The outer grid fills the parent area. It is kept only if Create succeeds; otherwise
        // Create returns false and the next call tries again.
        auto* grid = new CParamGrid(parent);
        SetControlId(grid, "firPanel", kPanelId);
        grid->setBackgroundRole(QPalette::Button);
        grid->setGeometry(parent->rect());
        if (!grid->Create(10, 4, 70, 30)) {
            delete grid;
            return false;
        }
        m_grid = grid;
        const std::array<const char*, 7> labels{"Частота дискретизации", "Метод аппроксимации",
                                                "Количество полос фильтра", "Количество отсчетов ИХ",
                                                "Используемое окно", "Параметр 'Альфа'", "Параметр 'Бета'"};
        // Column 0 of each of the seven fixed rows is a read-only label. Columns 2 and 3 of those
        // rows are hidden, and merged cells or cell windows take their place where needed.
        for (int row = 0; row < 7; ++row) {
            QLineEdit* label = Edit(grid, row, 0);
            label->setReadOnly(true);
            label->setText(QString::fromUtf8(labels[static_cast<std::size_t>(row)]));
            label->setFont(LabelFont());
            for (int column = 2; column < 4; ++column) Edit(grid, row, column)->hide();
        }
        m_rateEdit = Edit(grid, 0, 1);
        // The rate is only displayed; Apply never reads it.
        m_rateEdit->setReadOnly(true);
        m_bandsEdit = Edit(grid, 2, 1);
        m_tapsEdit = Edit(grid, 3, 1);
        m_alphaEdit = Edit(grid, 5, 1);
        m_betaEdit = Edit(grid, 6, 1);
        for (QLineEdit* value : {m_rateEdit.data(), m_bandsEdit.data(), m_tapsEdit.data(), m_alphaEdit.data(),
                                 m_betaEdit.data()})
            value->setFont(ValueFont());
        const std::array<int, 4> widths{170, 50, 250, 300};
        for (int column = 0; column < 4; ++column) grid->SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
        grid->SetRowHeight(9, 40);
        // The arguments are column, row, column, row. The band area spans columns 0 to 3 of rows 7
        // to 9, and the method and window lists take columns 1 and 2 of rows 1 and 4.
        grid->MergeCells(0, kBandRow, 3, 9);
        grid->MergeCells(1, 1, 2, 1);
        grid->MergeCells(1, 4, 2, 4);

        QWidget* canvas = grid->Canvas();
        auto* setBands = new QPushButton(QString::fromUtf8("Установить"), canvas);
        SetControlId(setBands, "setBandsButton", kSetBandsId);
        setBands->setFont(LabelFont());
        setBands->setAutoDefault(false);
        grid->GetCell(2, 2)->SetFixedWidth(100);
        grid->GetCell(2, 2)->SetCellWindow(setBands);
        // The grid is the connection's context, so the connection ends when the destructor deletes
        // the grid.
        QObject::connect(setBands, &QPushButton::clicked, grid, [this] { OnSetBands(); });

        const CSymmetricFIRKind::PanelValues values = m_kind.PanelSnapshot();
        m_methodList = MakeList(canvas, "methodList", kMethodListId, 220, grid->GetCell(1, 1));
        for (const MethodTable& table : m_tables) m_methodList->addItem(QString::fromUtf8(table.name));
        m_windowList = MakeList(canvas, "windowList", kWindowListId, 150, grid->GetCell(4, 1));
        for (const WND_CHOICE& choice : values.windows) m_windowList->addItem(Text(choice.name));
        QObject::connect(m_methodList, &QComboBox::activated, grid, [this](int index) { OnMethodChanged(index); });
        QObject::connect(m_windowList, &QComboBox::activated, grid, [this](int index) { OnWindowChanged(index); });

        // setCurrentIndex emits no activated, so the kind is left unchanged while the table and
        // the window parameters are drawn directly.
        m_methodList->setCurrentIndex(values.method);
        ShowMethodTable(values);
        m_windowList->setCurrentIndex(values.window);
        ShowWindowParams(values);
        grid->Relayout();
        return true;
    }

    QComboBox* MakeList(QWidget* canvas, const char* name, int id, int width, CGridCell* cell) {
        auto* list = new QComboBox(canvas);
        SetControlId(list, name, id);
        list->setFont(LabelFont());
        // The cell takes the list's natural height and the given fixed width before it receives
        // the list.
        cell->SetFixedHeight(list->sizeHint().height());
        cell->SetFixedWidth(width);
        cell->SetCellWindow(list);
        return list;
    }

    MethodTable* CurrentTable(int method) {
        return method >= 0 && method < static_cast<int>(m_tables.size()) ? &m_tables[static_cast<std::size_t>(method)]
                                                                         : nullptr;
    }

    void OnMethodChanged(int index) {
        // Only a change the kind accepts is redrawn, from a snapshot taken after that change.
        if (!m_kind.SelectMethod(index)) return;
        ShowMethodTable(m_kind.PanelSnapshot());
    }

    void OnWindowChanged(int index) {
        if (!m_kind.SelectWindow(index)) return;
        ShowWindowParams(m_kind.PanelSnapshot());
    }

    // Only the chosen method's table is shown (and built, on its first showing); with no bands
    // there is no table and the band area stays empty.
    void ShowMethodTable(const CSymmetricFIRKind::PanelValues& values) {
        // Every table is hidden first, so with no bands or a failed build the band area shows
        // none.
        for (MethodTable& table : m_tables) {
            if (table.grid != nullptr) table.grid->hide();
        }
        MethodTable* table = CurrentTable(values.method);
        if (table == nullptr || values.bands <= 0 || !BuildTable(*table, values)) return;
        CGridCell* area = m_grid->GetCell(kBandRow, 0);
        if (area->GetWindow() != table->grid) {
            // The first table replaces the cell's own edit, which goes; later ones keep the
            // table they replace.
            area->SetExternal(IsTable(area->GetWindow()));
            area->SetCellWindow(table->grid);
        }
        // Marking the cell external and calling KeepExternal leave the table to the panel, which
        // deletes it in its destructor.
        area->SetExternal(true);
        m_grid->KeepExternal(table->grid);
        m_grid->Relayout();
        table->grid->show();
        table->grid->FitToWindow();
    }

    bool IsTable(const QWidget* window) const {
        for (const MethodTable& table : m_tables) {
            // A null window never matches, even though the grid of a table not yet created is also
            // null.
            if (window != nullptr && table.grid == window) return true;
        }
        return false;
    }

    bool BuildTable(MethodTable& table, const CSymmetricFIRKind::PanelValues& values) {
        const int bands = values.bands;
        // A built table is only refilled. OnSetBands clears built, so a new band count rebuilds
        // the table with 2 * bands + 1 columns.
        if (!table.built) {
            if (table.grid == nullptr) {
                // Each method's grid is created once and kept, hidden, across rebuilds; a new band
                // count calls Create again on the same grid.
                table.grid = new CParamGrid(m_grid->Canvas());
                SetControlId(table.grid, table.hasWeights ? "remezTable" : "fourierTable",
                             table.hasWeights ? kRemezTableId : kFourierTableId);
                table.grid->setBackgroundRole(QPalette::Button);
                table.grid->hide();
                table.grid->setGeometry(m_grid->GetCell(kBandRow, 0)->CellRect());
            }
            if (!table.grid->Create(table.Rows(), 2 * bands + 1, 70, 30)) return false;
            for (int k = 0; k < bands; ++k) {
                // Each band's two columns are merged in the desired and weight rows, so one value
                // sits under each pair of edges.
                for (int row = 1; row < table.Rows(); ++row) table.grid->MergeCells(2 * k + 1, row, 2 * k + 2, row);
            }
            const std::array<const char*, 3> labels{"Интервалы частот", "Желаемое значение АЧХ", "Веса интервалов"};
            for (int row = 0; row < table.Rows(); ++row) {
                QLineEdit* label = Edit(table.grid, row, 0);
                label->setReadOnly(true);
                label->setText(QString::fromUtf8(labels[static_cast<std::size_t>(row)]));
                label->setFont(LabelFont());
            }
            table.grid->SetColumnWidth(0, 170);
            // The first and last edges are read-only. With 3 bands these are edges 0 and 5, in
            // columns 1 and 6.
            table.EdgeCell(0)->setReadOnly(true);
            table.EdgeCell(2 * bands - 1)->setReadOnly(true);
            table.grid->Relayout();
            table.built = true;
        }
        ShowTable(table, values);
        return true;
    }

    // One cell is written per entry, with two decimals, so the vector's size decides how many
    // cells are filled.
    static void ShowColumn(const std::vector<double>& entries, const std::function<QLineEdit*(int)>& cell) {
        for (std::size_t i = 0; i < entries.size(); ++i) SetText(cell(static_cast<int>(i)), text::FormatFixed(entries[i], 2));
    }

    void ShowTable(const MethodTable& table, const CSymmetricFIRKind::PanelValues& values) {
        if (table.hasWeights) ShowColumn(values.weights, [&table](int k) { return table.WeightCell(k); });
        ShowColumn(values.edges, [&table](int i) { return table.EdgeCell(i); });
        ShowColumn(values.desired, [&table](int k) { return table.DesiredCell(k); });
    }

    static void ClearModified(const MethodTable& table) {
        // Every edit in the table is cleared, the labels included.
        for (QLineEdit* edit : table.grid->findChildren<QLineEdit*>()) edit->setModified(false);
    }

    // Reads the edited entries of one table row into entries; a negative or non-finite one is
    // refused with its message and the focus.
    bool ReadColumn(std::vector<double>& entries, const std::function<QLineEdit*(int)>& cell, const char* message) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QLineEdit* edit = cell(static_cast<int>(i));
            double value = entries[i];
            // An unedited entry keeps its stored value but is still checked against zero. The
            // first refused cell ends the read with the message and the focus.
            if (!ReadNumber(edit, value) || value < 0.0) return Refuse(edit, message);
            entries[i] = value;
        }
        return true;
    }

    void ShowWindowParams(const CSymmetricFIRKind::PanelValues& values) {
        // When no valid window is selected, the alpha and beta fields keep whatever they already
        // show.
        if (values.window < 0 || values.window >= static_cast<int>(values.windows.size())) return;
        const WND_CHOICE& choice = values.windows[static_cast<std::size_t>(values.window)];
        ShowParam(m_alphaEdit, choice.usesAlpha, choice.alpha);
        ShowParam(m_betaEdit, choice.usesBeta, choice.beta);
    }

    static void ShowParam(QLineEdit* edit, bool used, float value) {
        if (edit == nullptr) return;
        // An unused parameter is disabled and emptied; a used one shows three decimals.
        edit->setEnabled(used);
        SetText(edit, used ? text::FormatFixed(value, 3) : std::string());
    }

    void OnSetBands() {
        // The stored count is the fallback, so pressing the button with an untouched field applies
        // the current count again.
        double typed = m_kind.PanelSnapshot().bands;
        if (!ReadNumber(m_bandsEdit, typed) || !(typed < 2147483648.0) || !(typed > -2147483648.0)) {
            Refuse(m_bandsEdit, kBandsRefused);
            return;
        }
        // The bounds above keep the cast defined; it truncates, so 3.9 gives 3 bands.
        const int bands = static_cast<int>(typed);
        // A count outside 2 to kMaxBands, or one the kind turns down, is refused and leaves the
        // tables as they were.
        if (bands < 2 || bands > CSymmetricFIRKind::kMaxBands || !m_kind.SetBandCount(bands)) {
            Refuse(m_bandsEdit, kBandsRefused);
            return;
        }
        m_bandsEdit->setModified(false);
        // Every table is marked unbuilt, so each is recreated with the new column count when next
        // shown.
        for (MethodTable& table : m_tables) table.built = false;
        ShowMethodTable(m_kind.PanelSnapshot());
    }

    static void SetText(QLineEdit* edit, const std::string& text) {
        if (edit != nullptr) edit->setText(Text(text));
    }

    // The result is always false, so callers can return it directly.
    bool Refuse(QLineEdit* field, const char* message) {
        ShowFieldMessage(field, QString::fromUtf8(message));
        return false;
    }

    CSymmetricFIRKind& m_kind;
    QPointer<CParamGrid> m_grid;
    QPointer<QLineEdit> m_rateEdit, m_bandsEdit, m_tapsEdit, m_alphaEdit, m_betaEdit;
    QPointer<QComboBox> m_methodList, m_windowList;
    // The list items and CurrentTable both index this array by the kind's method index, so the
    // order must match the kind's methods. The first two methods carry weight rows.
    std::array<MethodTable, 4> m_tables{{{"Алгоритм Ремеза", true, {}, false},
                                         {"Метод наименьших квадратов", true, {}, false},
                                         {"Метод частотной выборки", false, {}, false},
                                         {"Метод разложения в ряд Фурье", false, {}, false}}};
};

}  // namespace

// Each call makes a new panel bound to the kind; nothing is built until Create.
std::unique_ptr<IKindPanel> MakeFIRPanel(CSymmetricFIRKind& kind) { return std::make_unique<CFIRPanel>(kind); }

}  // namespace filters::ui
