// What "filters help" and each command's --help print, and the usage lines of their errors. The
// numbers here are the bounds of app/host_limits.h and of the design methods; the host's tests
// check that the help names them.
#pragma once

namespace filters::app {

// Dispatch in app/main.cpp prints this list for no command, "help", "--help" or "-h". Its commands
// follow the kCommands table there, plus help itself.
inline constexpr const char* kCommandList =
    "usage: filters COMMAND [options]       (filters COMMAND --help for its options)\n"
    "commands:\n"
    "  design         design a linear-phase FIR filter and print its coefficients or report\n"
    "  spectrum       amplitude spectrum of a list of samples\n"
    "  configure-iir  set a Butterworth or Chebyshev low-pass in a settings file\n"
    "  configure-fir  set the symmetric FIR filter in a settings file\n"
    "  show           print the filter a settings file holds\n"
    "  run            filter a stream of samples through a settings file's filter\n"
    "  demo           the library on built-in examples\n"
    "  help           this list\n"
    "exit codes: 0 done, 2 input refused (one line on standard error names it), 64 bad command line";

// The windows as every command that takes --window explains them.
#define FILTERS_WINDOW_HELP                                                                          \
    "  --window NAME   multiply the coefficients by a window (default none):\n"                      \
    "                  hamming    alpha - beta*cos(2*pi*x/N); --alpha 0.54 --beta 0.46 is Hamming's\n" \
    "                  hanning, blackman, blackman-harris, bartlett, parzen, riess, riemann: no\n"     \
    "                             parameters\n"                                                       \
    "                  kaiser     --beta B is Kaiser's beta divided by 2*pi: the window is\n"         \
    "                             I0(2*pi*B*sqrt(1-(2t/N)^2)) / I0(2*pi*B); B 0.955 is beta 6\n"      \
    "                  flattop    peaks at 4.639, not 1: the pass-band gain grows by up to 4.639\n"   \
    "                             (divide the desired values by 4.639 to keep it)\n"                  \
    "                  cauchy     --alpha A: 1 / ((2*A*t/N)^2 + 1), t taps from the centre\n"         \
    "                  gauss      --alpha A: exp(-2*(A*t/N)^2)\n"                                     \
    "  --alpha A, --beta B   the window's parameters (numbers, no unit), only for the windows above\n"

// One line, ending with a pointer to the full help, for usage errors of filters design.
inline constexpr const char* kDesignUsage =
    "usage: filters design --method M --taps N --rate FS --bands LIST --desired LIST [options]"
    " (filters design --help)";
// The tap ranges per method follow the kMethodTaps table of app/host_limits.cpp, with the same
// odd-only flags. Remez is the one method that allows even counts. The --type bound of 3 is
// kMaxDesignType.
inline constexpr const char* kDesignHelp =
    "usage: filters design --method remez|lms|freqsel|fourier|lms-intervals --taps N --rate FS\n"
    "         --bands \"0 100 150 500\" --desired \"1 0\" [--weights \"1 1\"] [--type 1|2|3]\n"
    "         [--window NAME [--alpha A] [--beta B]] [--report FILE]\n"
    "Designs a linear-phase FIR filter and prints its coefficients, one per line with 17\n"
    "significant digits, or writes its text report to FILE.\n"
    "  --method M      remez: equiripple (Remez exchange), 2 to 8192 taps\n"
    "                  lms: least squares over bands and transitions, 3 to 2001 taps, odd\n"
    "                  freqsel: frequency sampling, 3 to 8191 taps, odd\n"
    "                  fourier: truncated Fourier series, 3 to 8191 taps, odd\n"
    "                  lms-intervals: least squares over contiguous intervals, 3 to 2001 taps, odd\n"
    "  --taps N        number of coefficients (the filter's length), within the method's range\n"
    "  --rate FS       sample rate in Hz, above 0\n"
    "  --bands LIST    band edges in Hz, 0 to FS/2, rising: two per band (lower, upper); remez\n"
    "                  and lms-intervals may leave gaps, lms, freqsel and fourier need bands from\n"
    "                  0 to exactly FS/2 with the transitions between them; lms-intervals takes K+1\n"
    "                  edges of K contiguous intervals\n"
    "  --desired LIST  wanted gain in each band (interval), no unit; neighbours must differ and\n"
    "                  none may be negative (lms takes any)\n"
    "  --weights LIST  how much each band's error counts, above 0 (remez, lms, lms-intervals;\n"
    "                  1 each by default)\n"
    "  --type T        remez only: 1 symmetric (low-, high-, band-pass; default); 2 antisymmetric\n"
    "                  with the weight divided by frequency where the desired value is above\n"
    "                  0.0001 (differentiator); 3 antisymmetric (Hilbert transformer). Types 2 and\n"
    "                  3 have gain 0 at 0 Hz and, with an odd N, at FS/2\n"
    FILTERS_WINDOW_HELP
    "  --report FILE   write the filter report (coefficients and responses) instead of printing";

// The usage line of spectrum errors. FILE stays optional here, as it is in the full help.
inline constexpr const char* kSpectrumUsage = "usage: filters spectrum --rate FS [FILE] (filters spectrum --help)";
// The sample bounds match kMinSpectrumSamples (4) and kMaxSpectrumSamples (1 << 24, which is
// 16777216) in app/host_limits.h. The float limit comes from the analyzer keeping samples as
// float.
inline constexpr const char* kSpectrumHelp =
    "usage: filters spectrum --rate FS [FILE]\n"
    "Reads samples (numbers separated by any white space) from FILE, or from standard input when\n"
    "FILE is absent or \"-\", and prints the sample rate after stretching to a power of two, the\n"
    "frequency resolution and the main frequency (lines beginning with \"#\"), then one line per\n"
    "spectrum value: frequency in Hz and amplitude in the units of the samples.\n"
    "  --rate FS  sample rate of the input in Hz, above 0; samples times FS must be at least 1\n"
    "  FILE       4 to 16777216 samples, each finite as a single-precision float";

// This is a single line with no trailing newline, so ReadIirOptions can follow a one-line reason
// with it. The parentheses mark the choice between --attenuation and --ripple that ReadIirOptions
// enforces per kind.
inline constexpr const char* kConfigureIirUsage =
    "usage: filters configure-iir --settings FILE --kind butterworth|chebyshev --rate FS "
    "--cutoff FC --order N (--attenuation DB | --ripple DB)";
// The "at most 3000" bounds are kMaxLevelDb. In the warm-up formulas, S uses integer division.
// Order 5 gives S = 3, so Butterworth needs 4^4 - 1 = 255 samples and Chebyshev needs 8*3 + 7 = 31
// samples. Order 6 gives the same S and the same counts.
inline constexpr const char* kConfigureIirHelp =
    "usage: filters configure-iir --settings FILE --kind butterworth|chebyshev --rate FS\n"
    "         --cutoff FC --order N (--attenuation DB | --ripple DB)\n"
    "Designs an IIR low-pass and makes it the current filter of the settings file (created when\n"
    "missing; the other filters in it are kept). A refused design leaves the file as it was.\n"
    "  --settings FILE  the settings file (INI, Windows-1251)\n"
    "  --kind K         butterworth or chebyshev\n"
    "  --rate FS        sample rate in Hz, above 0\n"
    "  --cutoff FC      cut-off frequency in Hz, 0 to FS/2\n"
    "  --order N        filter order, 1 to 64 (high orders at low cut-offs are refused as unstable)\n"
    "  --attenuation DB butterworth: how far the gain is down at the cut-off, dB above 0, at most 3000\n"
    "                   (3 is the usual -3 dB point)\n"
    "  --ripple DB      chebyshev: pass-band ripple, dB above 0, at most 3000\n"
    "Warm-up: the first samples after a design pass through unfiltered while the sections settle.\n"
    "With S = (N+1)/2 sections: Butterworth 4^(S+1)-1 samples (15 for order 1-2, 63 for order 3-4,\n"
    "255 for 5-6, 262143 for 15-16, 4294967294 from order 29 on); Chebyshev 8*S+7 samples\n"
    "(15 for order 1-2, 23 for 3-4, 39 for 7-8), once per loaded filter. \"filters show\" prints it.";

// The band list is the single quoted --bands argument, with its four numbers per band and ';'
// between bands.
inline constexpr const char* kConfigureFirUsage =
    "usage: filters configure-fir --settings FILE --rate FS --taps N "
    "--bands \"lo hi desired weight; lo hi desired weight\" [--method M] [--window NAME --alpha A --beta B]";
// This command takes each band's desired gain and weight inside --bands, unlike design, which
// takes them as separate lists. Its methods are design's first four, without lms-intervals, and
// their tap ranges follow the same kMethodTaps entries.
inline constexpr const char* kConfigureFirHelp =
    "usage: filters configure-fir --settings FILE --rate FS --taps N\n"
    "         --bands \"lo hi desired weight; lo hi desired weight\" [--method M]\n"
    "         [--window NAME --alpha A --beta B]\n"
    "Designs the symmetric FIR filter and makes it the current filter of the settings file\n"
    "(created when missing; the other filters in it are kept). A refused design leaves the file\n"
    "as it was.\n"
    "  --settings FILE  the settings file (INI, Windows-1251)\n"
    "  --rate FS        sample rate in Hz, above 0\n"
    "  --method M       remez (default; 2 to 8192 taps), lms (3 to 2001, odd), freqsel or fourier\n"
    "                   (3 to 8191, odd); lms, freqsel and fourier need bands from 0 to exactly FS/2\n"
    "  --taps N         number of coefficients, within the method's range\n"
    "  --bands TEXT     1 to 4096 bands separated by ';', each four numbers: lower and upper edge\n"
    "                   in Hz (0 to FS/2, rising), wanted gain (at least 0, different from the\n"
    "                   neighbour's) and weight of its error (above 0); each finite as a float\n"
    FILTERS_WINDOW_HELP;

// Usage line of show errors. --all is a bare word, as the full help says.
inline constexpr const char* kShowUsage = "usage: filters show --settings FILE [--all]";
// Show only reads the file. It names the reason for a failed load and exits 2 rather than printing
// a partial filter.
inline constexpr const char* kShowHelp =
    "usage: filters show --settings FILE [--all]\n"
    "Prints the current filter of a settings file: its kind, the sample rate, its parameters,\n"
    "whether it is designed and, for the IIR kinds, how many samples pass unfiltered at the start.\n"
    "Exits 2 naming the reason when the file cannot be loaded (not a settings file, too large,\n"
    "values missing or out of range).\n"
    "  --settings FILE  the settings file; it is only read\n"
    "  --all            print all three filters, marking the current one (the word takes no value)";

// Usage line of run errors. IN and OUT are optional positional words, in that order.
inline constexpr const char* kRunUsage =
    "usage: filters run --settings FILE [--rate FS] [--block N] [--format text|f32] [IN [OUT]]";
// The --block bound is kMaxBlock (1 << 24), and the rate's upper bound is kMaxRate, the largest
// float. That is why text input above 3.4e38 is refused as not finite.
inline constexpr const char* kRunHelp =
    "usage: filters run --settings FILE [--rate FS] [--block N] [--format text|f32] [IN [OUT]]\n"
    "Filters the samples of IN (standard input when absent or \"-\") through the current filter of\n"
    "the settings file and writes one output sample per input sample to OUT (standard output when\n"
    "absent or \"-\"). OUT appears whole when the run succeeds; a refused or failed run leaves no\n"
    "partial OUT and an older OUT as it was. OUT may not be IN or the settings file.\n"
    "  --settings FILE  the settings file; it is only read\n"
    "  --rate FS        the input's sample rate in Hz, above 0, for this run only (the file is not\n"
    "                   changed): an IIR filter is designed again for it, keeping its cut-off in Hz\n"
    "                   (at most FS/2); a FIR filter keeps its coefficients, so its band edges move\n"
    "                   with the rate\n"
    "  --block N        samples handed to the filter at a time, 1 to 16777216 (default 4096); the\n"
    "                   output is the same for every N, only memory and speed change\n"
    "  --format F       text: numbers separated by any white space in, one per line out (9\n"
    "                   significant digits); f32: raw little-endian 32-bit floats both ways\n"
    "Every input sample must be finite: the first that is not (NaN, inf, or above 3.4e38 in text)\n"
    "is named and refused, since it would spoil every later output.\n"
    "The first samples pass unfiltered while an IIR filter warms up: see filters configure-iir --help.";

// Demo has no usage line of its own because it takes no options.
inline constexpr const char* kDemoHelp =
    "usage: filters demo\n"
    "Runs the library on built-in examples and prints what it measures: the example low-pass\n"
    "designed by every method with its band errors, the spectrum of a two-tone signal, and two\n"
    "configured filters applied to it through a settings file. Takes no options.";

}  // namespace filters::app
