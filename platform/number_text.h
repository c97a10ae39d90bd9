// Number text that reads and writes the same whatever the process locale ('.' is the decimal point).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace filters::text {

// printf-style forms without the locale: "%.*f", "%.*g" and "%d", for any double and any
// precision (a negative one means 6, as in printf). May throw std::bad_alloc for a precision so
// large that its digits do not fit in memory.
std::string FormatFixed(double value, int decimals);
std::string FormatGeneral(double value, int significant);
std::string FormatInt(long long value);

// The C library's atoi and atof as in the C locale: leading white space, the longest valid prefix,
// 0 when the text does not start with a number. atoi saturates instead of overflowing.
int AtoiC(std::string_view text);
double AtofC(std::string_view text);

// Strict forms for command lines and data files: the whole text (surrounding white space and one
// '+' before an unsigned number allowed) must be one number; nullopt otherwise ("+-5" too).
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);

}  // namespace filters::text
