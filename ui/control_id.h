// Control ids: every control of the library's windows has an objectName and a "controlId"
// property with its numeric id, so tests and people (with a widget inspector) find it.
#pragma once

class QObject;
class QWidget;

namespace filters::ui {

constexpr const char* kControlIdProperty = "controlId";

void SetControlId(QWidget* control, const char* name, int id);
// -1 when the object carries no id.
int ControlId(const QObject* control);
// A descendant of root (root excluded) with that id; null when none.
QWidget* FindControl(const QWidget* root, int id);

}  // namespace filters::ui
