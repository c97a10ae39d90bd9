#include "app/commands.h"

namespace filters::app {

bool DemoFirDesigns(std::ostream& out) { out << "(not built yet)\n"; return true; }

}  // namespace filters::app
