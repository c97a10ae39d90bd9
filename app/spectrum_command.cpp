#include "app/arguments.h"
#include "app/commands.h"

namespace filters::app {

int SpectrumCommand(int, char**) { return Fail(70, "not built yet"); }

}  // namespace filters::app
