// The message the panels show for a refused field: a modal box with the fixed text, one OK button,
// no icon and the host's name as caption; afterwards the field has the focus, scrolled into view
// when it lies in a parameter grid.
#pragma once

class QString;
class QWidget;

namespace filters::ui {

// Blocks until the user answers. A wait cursor the caller set is lifted while the box is up and
// put back afterwards. field may be null (no focus change); it may also be deleted meanwhile.
void ShowFieldMessage(QWidget* field, const QString& text);

}  // namespace filters::ui
