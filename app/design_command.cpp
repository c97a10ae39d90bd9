// filters design: one linear-phase FIR design by a chosen method, optionally windowed, printed as
// coefficients (one per line, 17 significant digits) or written as a filter report.
#include <cstdio>
#include <string>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/design_options.h"
#include "app/help_texts.h"
#include "dsp/design/symmetric_fir_filter.h"
#include "platform/number_text.h"

namespace filters::app {

int DesignCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kDesignHelp)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error(), kDesignUsage);
    const auto report = args.Take("report");
    CSymmetricFIRFilter filter;
    double rate = 0.0;
    if (const int code = DesignFromOptions(args, filter, rate, kDesignUsage); code != kExitOk) return code;
    if (report) {
        if (!filter.WriteFilterReport(*report))
            return Fail(kExitRejected, "cannot write the report to " + Shown(*report));
        return kExitOk;
    }
    std::string out;
    for (int i = 0; i < filter.GetTapCount(); ++i) {
        out += text::FormatGeneral(filter.GetCoefficient(i), 17);
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return Fail(kExitRejected, "cannot write to standard output");
    return kExitOk;
}

}  // namespace filters::app
