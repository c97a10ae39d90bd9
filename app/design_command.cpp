// filters design: one linear-phase FIR design by a chosen method, optionally windowed, printed as
// coefficients (one per line, 17 significant digits) or written as a filter report.
#include <cstdio>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/fir_design_options.h"
#include "dsp/symmetric_fir_filter.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kUsage =
    "usage: filters design " FILTERS_FIR_DESIGN_OPTIONS " [--report FILE]\n" FILTERS_FIR_DESIGN_HELP;

}  // namespace

int DesignCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    constexpr const char* kUsageLine =
        "usage: filters design --method M --taps N --rate FS --bands LIST --desired LIST"
        " [options] (filters design --help)";
    if (!args.Parse(argc, argv)) {
        Fail(kExitUsage, args.Error());
        std::fprintf(stderr, "%s\n", kUsageLine);
        return kExitUsage;
    }
    const auto report = args.Take("report");
    CSymmetricFIRFilter filter;
    if (const int code = DesignFromOptions(args, filter, kUsageLine); code != kExitOk) return code;
    if (report) {
        if (!filter.WriteFilterReport(*report))
            return Fail(kExitRejected, "cannot write the report to \"" + *report + "\"");
        return kExitOk;
    }
    for (int i = 0; i < filter.GetTapCount(); ++i)
        std::printf("%s\n", text::FormatGeneral(filter.GetCoefficient(i), 17).c_str());
    return kExitOk;
}

}  // namespace filters::app
