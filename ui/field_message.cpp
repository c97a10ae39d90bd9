#include "ui/field_message.h"

#include <vector>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPointer>

#include "ui/param_grid.h"


namespace filters::ui {

void ShowFieldMessage(QWidget* field, const QString& text) {
    QPointer<QWidget> target(field);
    std::vector<QCursor> lifted;
    while (QApplication::overrideCursor() != nullptr) {
        lifted.push_back(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
    }
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon,
                                                QGuiApplication::applicationDisplayName(), text,
                                                QMessageBox::Ok, field ? field->window() : nullptr);
    box->setObjectName(QStringLiteral("fieldMessage"));
    box->exec();
    delete box;
    for (auto shape = lifted.rbegin(); shape != lifted.rend(); ++shape)
        QApplication::setOverrideCursor(*shape);
    if (!target) return;
    // A field scrolled out of its panel comes into view first, through every grid around it.
    for (QWidget* up = target->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* grid = qobject_cast<CParamGrid*>(up)) grid->RevealWindow(target);
    }
    // The box took the activation; the field's window gets it back so the focus shows.
    if (!target->window()->isActiveWindow()) target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace filters::ui
