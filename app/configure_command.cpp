#include "app/arguments.h"
#include "app/commands.h"

namespace filters::app {

int ConfigureIirCommand(int, char**) { return Fail(70, "not built yet"); }
int ConfigureFirCommand(int, char**) { return Fail(70, "not built yet"); }

}  // namespace filters::app
