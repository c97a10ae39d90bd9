#include "platform/number_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace filters::text {
namespace {

// One C locale object for the whole process; strtod_l never consults the global locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsCSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsCSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Room for any double in the form asked: a sign, the 309 digits of the largest value or the
// "0." and 4 zeros general notation may put before the digits asked for, the point, an exponent.
std::string ToChars(double value, std::chars_format format, int precision) {
    const std::size_t asked = precision > 0 ? static_cast<std::size_t>(precision) : 0;
    std::string buffer(asked + 340, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (result.ec != std::errc()) return std::string();  // not reached with the room above
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return buffer;
}

// One leading '+' may stand before a number, but not before its own sign: "+-5" is no number.
bool StripPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return text.empty() || (text.front() != '-' && text.front() != '+');
}

// The whole text, white space around it and one leading '+' allowed, as one number.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text) || text.empty()) return std::nullopt;
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    return ToChars(value, std::chars_format::fixed, decimals);
}

std::string FormatGeneral(double value, int significant) {
    return ToChars(value, std::chars_format::general, significant);
}

std::string FormatInt(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int AtoiC(std::string_view text) {
    const std::string copy(text);  // strtol needs a terminated string
    errno = 0;
    const long value = strtol_l(copy.c_str(), nullptr, 10, CLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double AtofC(std::string_view text) {
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

std::optional<long long> ParseInt(std::string_view text) { return ParseWhole<long long>(text); }

}  // namespace filters::text
