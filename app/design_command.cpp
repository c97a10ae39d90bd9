// filters design: one linear-phase FIR design by a chosen method, optionally windowed, printed as
// coefficients (17 significant digits, as text, CSV, JSON or a C header) or written as a filter
// report.
#include <cstdio>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/coefficient_formats.h"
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
    const auto formatName = args.Take("format");
    const auto format = FindCoefficientFormat(formatName.value_or("text"));
    if (!format)
        return UsageError(std::string("--format must be ") + kCoefficientFormatNames + " (got " +
                              Shown(*formatName) + ")",
                          kDesignUsage);
    if (report && formatName) return UsageError("--report writes the report: it takes no --format", kDesignUsage);
    CSymmetricFIRFilter filter;
    double rate = 0.0;
    DesignDescription what;
    if (const int code = DesignFromOptions(args, filter, rate, kDesignUsage, &what); code != kExitOk)
        return code;
    if (report) {
        if (!filter.WriteFilterReport(*report))
            return Fail(kExitRejected, "cannot write the report to " + Shown(*report));
        return kExitOk;
    }
    const std::string out = FormatCoefficients(CoefficientsOf(filter), *format, what);
    return WriteToStandardOutput(out);
}

}  // namespace filters::app
