#include "app/commands.h"

namespace filters::app {

bool DemoSpectrum(std::ostream& out) { out << "(not built yet)\n"; return true; }

}  // namespace filters::app
