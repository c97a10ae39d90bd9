/*
 * Checks by hand whether a text has the form the strict number parsers may accept, as an oracle
 * independent of them. Both checks first drop surrounding C white space and one sign through
 * Unsigned, then match what is left: IsPlainDecimal takes inf, infinity, nan or nan(...) in any
 * letter case, or digits with an optional fraction and exponent; IsPlainInteger takes digits only.
 */
#include "support/number_grammar.h"

#include <cstddef>

namespace filters::fuzz {
namespace {

// The C-locale isspace set, tested without depending on the locale.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only (32 is the gap between 'A' and 'a'); other bytes stay as they are and never match an
// ASCII word.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The text without surrounding white space and without its one optional sign.
std::string_view Unsigned(std::string_view s) {
    while (!s.empty() && IsCSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsCSpace(s.back())) s.remove_suffix(1);
    // Only one sign is dropped: "--1" leaves "-1", and the '-' then fails as a digit.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return s;
}

// lowerWord must already be lower case.
bool IsWord(std::string_view s, std::string_view lowerWord) {
    if (s.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (Lower(s[i]) != lowerWord[i]) return false;
    }
    return true;
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

}  // namespace

bool IsPlainDecimal(std::string_view text) {
    const std::string_view s = Unsigned(text);
    if (IsWord(s, "inf") || IsWord(s, "infinity") || IsWord(s, "nan")) return true;
    // s.size() > 4 lets "nan()" with nothing between the parentheses through; the characters
    // inside may only be digits, ASCII letters and underscore.
    if (s.size() > 4 && IsWord(s.substr(0, 4), "nan(") && s.back() == ')') {
        for (const char c : s.substr(4, s.size() - 5)) {
            if (!(IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_')) return false;
        }
        return true;
    }
    std::size_t i = SkipDigits(s, 0);
    // A digit is needed in the integer or the fraction part: "1." and ".5" pass, "." fails.
    bool digits = i > 0;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fraction = SkipDigits(s, i + 1);
        digits = digits || fraction > i + 1;
        i = fraction;
    }
    if (!digits) return false;
    // An exponent needs a digit after its optional sign: "1e" and "1e+" are refused, "1e+5"
    // accepted.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-')) ++exponent;
        i = SkipDigits(s, exponent);
        if (i == exponent) return false;
    }
    // Anything left is refused: "0x10" stops after "0" with three bytes left.
    return i == s.size();
}

// Empty after the sign ("" or "+") is refused; leading zeros as in "007" are accepted.
bool IsPlainInteger(std::string_view text) {
    const std::string_view s = Unsigned(text);
    return !s.empty() && SkipDigits(s, 0) == s.size();
}

}  // namespace filters::fuzz
