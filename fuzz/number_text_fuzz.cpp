// Number text: the strict parsers accept exactly the plain decimal forms, agree with the C
// library where they accept, and the formatters write what printf writes in the C locale; the
// shortest exact form of every finite double reads back to the same double.
//
// The input is a text for the parsers. An input of ten bytes or more also gives a double (its
// first eight bytes), a count of decimals and of significant digits (the next two) and an integer
// for the formatters.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/number_text.h"
#include "support/fuzz_support.h"
#include "support/number_grammar.h"

namespace {

using filters::fuzz::Broken;
using filters::fuzz::IsPlainDecimal;
using filters::fuzz::IsPlainInteger;
using filters::fuzz::Printable;
namespace text = filters::text;

// The six characters the C library's isspace accepts in the "C" locale; Trim strips them so that
// white space strtod or strtoll leaves after a number still counts as a whole read.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsCSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsCSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Compares bit patterns, so 0.0 and -0.0 differ, while any two NaNs count as equal whatever their
// sign or payload.
bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Seventeen significant digits plus the hexadecimal form, so a report shows the exact bits even
// when two values print alike in decimal.
std::string Show(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", x, x);
    return buffer;
}

// printf in the process's locale, which a fuzzer never changes from "C".
template <class... Args>
std::string Printf(const char* format, Args... args) {
    // With a null buffer and size 0, snprintf only returns the length it needs; the second call
    // writes into a buffer one byte longer for the terminating NUL, which resize then drops.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size < 0) return "<printf failed>";
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

void CheckParseDouble(std::string_view input) {
    const std::string terminated(input);  // strtod stops at the first NUL, as ParseDouble must
    errno = 0;
    char* end = nullptr;
    const double c = std::strtod(terminated.c_str(), &end);
    // Whole means the text holds no NUL (strlen reaches its full size), strtod consumed at least
    // one character and only white space follows: "1.5 " is whole, "1.5x" and "" are not.
    const bool cWhole = std::strlen(terminated.c_str()) == input.size() &&
                        Trim(std::string_view(end)).empty() && end != terminated.c_str();
    // errno was cleared just before the call, so ERANGE here can only come from this strtod, on
    // overflow or underflow.
    const bool cInRange = errno == 0;

    const std::optional<double> parsed = text::ParseDouble(input);
    // An accepted text must fit the plain decimal grammar, match strtod bit for bit and give the
    // same bits through AtofC.
    if (parsed) {
        if (!IsPlainDecimal(input))
            Broken("ParseDouble accepts only one plain decimal number",
                   "\"" + Printable(input) + "\" gave " + Show(*parsed));
        if (!cWhole || !SameDouble(c, *parsed))
            Broken("ParseDouble reads what strtod reads",
                   "\"" + Printable(input) + "\": ParseDouble " + Show(*parsed) + ", strtod " + Show(c));
        if (!SameDouble(text::AtofC(input), *parsed))
            Broken("AtofC agrees with ParseDouble on a whole number", "\"" + Printable(input) + "\"");
    } else if (IsPlainDecimal(input) && cWhole && cInRange && std::isfinite(c) &&
               (c == 0.0 || std::fabs(c) >= 2.2250738585072014e-308)) {
        // A refusal is reported only when strtod reads the whole text without a range error to a
        // finite value that is zero or at least the smallest normal double, so subnormal results
        // may be refused.
        Broken("ParseDouble accepts every plain decimal number in range",
               "\"" + Printable(input) + "\" refused; strtod reads " + Show(c));
    }
}

void CheckParseInt(std::string_view input) {
    const std::string terminated(input);
    errno = 0;
    char* end = nullptr;
    const long long c = std::strtoll(terminated.c_str(), &end, 10);
    const bool cWhole = std::strlen(terminated.c_str()) == input.size() &&
                        Trim(std::string_view(end)).empty() && end != terminated.c_str();
    const bool cInRange = errno == 0;

    const std::optional<long long> parsed = text::ParseInt(input);
    if (parsed) {
        if (!IsPlainInteger(input))
            Broken("ParseInt accepts only one plain integer",
                   "\"" + Printable(input) + "\" gave " + std::to_string(*parsed));
        // Unlike the double case, a range error from strtoll also counts against an accepted
        // integer.
        if (!cWhole || !cInRange || c != *parsed)
            Broken("ParseInt reads what strtoll reads",
                   "\"" + Printable(input) + "\": ParseInt " + std::to_string(*parsed) + ", strtoll " +
                       std::to_string(c));
        // AtoiC must saturate to int: "3000000000" parses to 3000000000, and AtoiC must give
        // INT_MAX.
        const long long clamped = *parsed > INT_MAX ? INT_MAX : *parsed < INT_MIN ? INT_MIN : *parsed;
        if (text::AtoiC(input) != clamped)
            Broken("AtoiC gives a whole integer, saturated",
                   "\"" + Printable(input) + "\": AtoiC " + std::to_string(text::AtoiC(input)));
    } else if (IsPlainInteger(input) && cWhole && cInRange) {
        Broken("ParseInt accepts every plain integer in range",
               "\"" + Printable(input) + "\" refused; strtoll reads " + std::to_string(c));
    }
    (void)text::AtoiC(input);
    (void)text::AtofC(input);
}

void CheckShortestRoundTrip(double x) {
    if (!std::isfinite(x)) return;
    // Seventeen significant digits are enough to tell any two doubles apart, so the text must
    // parse back to the identical bits.
    const std::string written = text::FormatGeneral(x, 17);
    const std::optional<double> back = text::ParseDouble(written);
    if (!back || !SameDouble(*back, x))
        Broken("FormatGeneral(x, 17) reads back as x", Show(x) + " was written \"" + Printable(written) + "\"");
}

void CheckFormatters(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return;
    double x = 0.0;
    // x and whole reinterpret the same first eight input bytes.
    std::memcpy(&x, data, sizeof x);
    long long whole = 0;
    std::memcpy(&whole, data, sizeof whole);
    // Bytes 8 and 9 form a little-endian 16-bit number, taken mod 1110, minus 8: bytes 0x10, 0x00
    // give 16 - 8 = 8. printf treats a negative precision as if none were given, so FormatFixed
    // must match that too.
    const int decimals = static_cast<int>((data[8] | (data[9] << 8)) % 1110) - 8;  // -8 .. 1101
    // Byte 9 alone: 0x05 gives 5 - 2 = 3.
    const int significant = static_cast<int>(data[9] % 64) - 2;                     // -2 .. 61

    const std::string fixed = text::FormatFixed(x, decimals);
    const std::string fixedC = Printf("%.*f", decimals, x);
    if (fixed != fixedC)
        Broken("FormatFixed writes what printf(\"%.*f\") writes",
               "FormatFixed(" + Show(x) + ", " + std::to_string(decimals) + ") = \"" + Printable(fixed) +
                   "\", printf \"" + Printable(fixedC) + "\"");
    const std::string general = text::FormatGeneral(x, significant);
    const std::string generalC = Printf("%.*g", significant, x);
    if (general != generalC)
        Broken("FormatGeneral writes what printf(\"%.*g\") writes",
               "FormatGeneral(" + Show(x) + ", " + std::to_string(significant) + ") = \"" +
                   Printable(general) + "\", printf \"" + Printable(generalC) + "\"");
    if (text::FormatInt(whole) != Printf("%lld", whole))
        Broken("FormatInt writes what printf(\"%lld\") writes", std::to_string(whole));
    CheckShortestRoundTrip(x);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filters::fuzz::KeepReportChannel();
    return 0;
}

// The parsers see every input; the formatters run only when the input has at least ten bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckParseDouble(input);
    CheckParseInt(input);
    // The round trip also runs on each value the parser accepts from the text, not only on the raw
    // eight bytes the formatters use.
    if (const auto value = text::ParseDouble(input)) CheckShortestRoundTrip(*value);
    CheckFormatters(data, size);
    return 0;
}
