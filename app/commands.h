// The sub-commands of the filters host; each takes the words after its name and returns the
// process exit code (0 done, 2 input refused, 64 bad command line).
#pragma once

#include <ostream>

namespace filters::app {

int DesignCommand(int argc, char** argv);
int SpectrumCommand(int argc, char** argv);
int ConfigureIirCommand(int argc, char** argv);
int ConfigureFirCommand(int argc, char** argv);
int ShowCommand(int argc, char** argv);
int RunCommand(int argc, char** argv);
int DemoCommand(int argc, char** argv);

// Sections of "filters demo", each on the built-in examples; false when a step failed.
bool DemoFirDesigns(std::ostream& out);
bool DemoSpectrum(std::ostream& out);
bool DemoConfiguredFilter(std::ostream& out);

}  // namespace filters::app
