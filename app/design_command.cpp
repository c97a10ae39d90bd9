// filters design: one linear-phase FIR design by a chosen method, optionally windowed, printed as
// coefficients (one per line, 17 significant digits) or written as a filter report.
#include <cstdio>
#include <string>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/fir_design_options.h"
#include "dsp/symmetric_fir_filter.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kUsage =
    "usage: filters design --method remez|lms|freqsel|fourier|lms-intervals --taps N --rate FS\n"
    "         --bands \"0 100 150 500\" --desired \"1 0\" [--weights \"1 1\"] [--type 1|2|3]\n"
    "         [--window NAME [--alpha A] [--beta B]] [--report FILE]\n"
    "  --bands: two edges per band in Hz (lms-intervals: K+1 edges of K contiguous intervals)\n"
    "  --weights: remez, lms and lms-intervals only, 1 per band by default; --type: remez only\n"
    "  windows: hamming (--alpha --beta), hanning, blackman, kaiser (--beta), blackman-harris,\n"
    "           bartlett, parzen, flattop, riess, cauchy (--alpha), riemann, gauss (--alpha)";

// The message (when there is one) and a short usage line on standard error; exit code 64.
int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr,
                 "usage: filters design --method M --taps N --rate FS --bands LIST --desired LIST"
                 " [options] (filters design --help)\n");
    return kExitUsage;
}

}  // namespace

int DesignCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error());
    if (!args.Positional().empty())
        return UsageError("unexpected word \"" + args.Positional()[0] + "\"");

    const auto report = args.Take("report");
    FirDesignOptions options;
    std::string error;
    if (!TakeFirDesignOptions(args, options, error)) return UsageError(error);

    CSymmetricFIRFilter filter;
    std::string refusal;
    if (!DesignFir(options, filter, refusal)) return Fail(kExitRejected, refusal);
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
