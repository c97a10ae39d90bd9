// filters-gui grid-demo: the parameter grid as a panel uses it, for a person to look at: 10 rows
// of 4 cells (70 x 30, the label column widened to 170 so its texts show whole) in a 400 x 300
// window, labels and values in the panel fonts, the last three rows merged into one block, and
// the vertical scroll bar the table needs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/arguments.h"
#include "app/gui/gui_commands.h"
#include "ui/panel_fonts.h"
#include "ui/param_grid.h"

namespace {

constexpr const char* kUsage =
    "usage: filters-gui grid-demo [--screenshot FILE]\n"
    "  a 10 x 4 parameter grid in a 400 x 300 window; close the window to end";

constexpr const char* kLabels[] = {"Частота дискретизации", "Частота среза", "Порядок",
                                   "Затухание",             "Количество отсчетов ИХ",
                                   "Параметр 'Альфа'",      "Параметр 'Бета'"};
constexpr const char* kValues[] = {"1000.000", "50.000", "4.000", "3.000", "21", "0.540", "0.460"};

}  // namespace

int RunGridDemoCommand(int argc, char** argv) {
    if (filters::app::PrintHelpIfAsked(argc, argv, kUsage)) return filters::app::kExitOk;
    if (argc > 0) return filters::app::Fail(filters::app::kExitUsage, std::string("unexpected word \"") + argv[0] + "\"");

    CParamGrid grid;
    grid.setWindowTitle(QStringLiteral("Таблица параметров"));
    grid.resize(400, 300);
    if (!grid.Create(10, 4, 70, 30) || !grid.SetColumnWidth(0, 170) || !grid.MergeCells(0, 7, 3, 9))
        return filters::app::Fail(filters::app::kExitRejected, "the grid could not be built");
    const QFont labelFont = filters::ui::LabelFont();
    const QFont valueFont = filters::ui::ValueFont();
    for (int row = 0; row < 7; ++row) {
        auto* label = qobject_cast<QLineEdit*>(grid.GetCellWindow(row, 0));
        auto* value = qobject_cast<QLineEdit*>(grid.GetCellWindow(row, 1));
        label->setText(QString::fromUtf8(kLabels[row]));
        label->setReadOnly(true);
        label->setFont(labelFont);
        label->setCursorPosition(0);
        value->setText(QString::fromUtf8(kValues[row]));
        value->setFont(valueFont);
        for (int column = 2; column < 4; ++column) grid.GetCellWindow(row, column)->setFont(valueFont);
    }
    auto* block = new QLabel(QStringLiteral("Объединённые ячейки: строки 7–9, столбцы 0–3"));
    block->setAlignment(Qt::AlignCenter);
    block->setFont(labelFont);
    block->setAutoFillBackground(true);
    block->setFrameShape(QFrame::Box);
    grid.GetCell(7, 0)->SetCellWindow(block);
    grid.show();
    QApplication::exec();
    return filters::app::kExitOk;
}
