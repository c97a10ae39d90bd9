#include "app/commands.h"

namespace filters::app {

bool DemoConfiguredFilter(std::ostream& out) { out << "(not built yet)\n"; return true; }

}  // namespace filters::app
