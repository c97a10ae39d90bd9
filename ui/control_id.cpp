/*
 * Stores a numeric id as a property beside each widget's objectName, reads it back, and finds a
 * widget's descendant by that id.
 */
#include "ui/control_id.h"

#include <QVariant>
#include <QWidget>

namespace filters::ui {

void SetControlId(QWidget* control, const char* name, int id) {
    if (control == nullptr) return;
    control->setObjectName(QString::fromUtf8(name));
    control->setProperty(kControlIdProperty, id);
}

int ControlId(const QObject* control) {
    if (control == nullptr) return -1;
    bool ok = false;
    const int id = control->property(kControlIdProperty).toInt(&ok);
    return ok ? id : -1;
}

QWidget* FindControl(const QWidget* root, int id) {
    if (root == nullptr) return nullptr;
    // findChildren searches recursively, so nested controls are found; with duplicate ids the
    // first one found wins.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (ControlId(child) == id) return child;
    }
    return nullptr;
}

}  // namespace filters::ui
