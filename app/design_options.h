// The options of "filters design" that make a FIR design, read and designed once for every
// program that offers them (filters design, filters-gui report and plot).
#pragma once

#include "app/arguments.h"
#include "app/coefficient_formats.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace filters::app {

// Reads --method, --taps (a count, or "auto" with --ripple and --attenuation), --rate, --bands,
// --desired, --weights, --type, --window, --alpha and --beta and designs the filter, windowed when
// asked; rate gets the design's rate in Hz and description, when given, what was designed. The
// caller takes its own options first: an option left over, or a positional word, is refused.
// kExitOk with the filter designed; otherwise the exit code after a one-line message on standard
// error, which for a usage error is followed by usageLine.
int DesignFromOptions(Arguments& args, CSymmetricFIRFilter& filter, double& rate, const char* usageLine,
                      DesignDescription* description = nullptr);

// The message (when there is one) and usageLine on standard error; exit code 64.
int UsageError(const std::string& message, const char* usageLine);

}  // namespace filters::app
