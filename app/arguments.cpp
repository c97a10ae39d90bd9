/*
 * Splits a command line into named options and positional words, and reads option values as
 * checked numbers with one-line error messages. Arguments::Parse fills a map of option values.
 * Take hands out a value and records it as used, so Unused can later name options that no command
 * read. OptionReader wraps an Arguments: each of its readers calls Take, then ReadDouble or
 * ReadInt, then a range test, and sends only the first refusal through Fail while keeping its exit
 * code. Shown quotes every user word that appears inside these messages.
 */
#include "app/arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/number_text.h"

namespace filters::app {
namespace {

// The length of the printable UTF-8 character starting at text[i], or 0 when the bytes there are
// not one: malformed, a C1 control, or a line separator or direction override that would make the
// message read otherwise than it is.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte fixes the length: 0xF0 to 0xF4 gives four bytes, 0xE0 and up gives three, and
    // 0xC2 and up gives two. Anything below 0xC2 gives 0, which rules out lone continuation bytes
    // and the overlong two-byte leads.
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A character that would run past the end of the text is refused, not read beyond it.
    if (length == 0 || i + length > text.size()) return 0;
    // The mask keeps the payload bits of the lead. For length 2 it is 0xFF >> 3 = 0x1F. For the
    // bytes C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, a printable code, so 2 is
    // returned.
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // Each following byte must have the top bits 10 and adds six bits to the code.
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // Codes below 0xA0 catch the C1 controls, since the two-byte form never encodes anything below
    // 0x80. The other two ranges are the line and paragraph separators with the embedding and
    // override marks, and the isolate marks.
    const bool control = code < 0xA0 || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    // Surrogate halves and codes past U+10FFFF also give 0, so Shown writes their bytes as
    // escapes.
    return overlong || control || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? 0 : length;
}

// Only spaces and tabs are stripped, at both ends, before WhyRefused looks at the number.
std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// For text the strict parse refused: out of range when the text is the form of a number.
template <class Number>
NumberProblem WhyRefused(std::string_view text) {
    text = TrimSpace(text);
    // std::from_chars takes no leading plus sign, so one is dropped here. A minus right after it
    // would then read as a negative number, which is why "+-5" is refused explicitly.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return NumberProblem::kNotANumber;  // "+-5"
    }
    Number value{};
    // Out of range counts only when from_chars consumed the whole text. "1e400" for a double gives
    // kOutOfRange, but "1e400x" or "abc" give kNotANumber.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = result.ptr == text.data() + text.size();
    return whole && result.ec == std::errc::result_out_of_range ? NumberProblem::kOutOfRange
                                                                : NumberProblem::kNotANumber;
}

// "--name must be a number (got "x")" or "--name is out of range (got "1e400")".
std::string NumberMessage(const std::string& name, NumberProblem problem, const char* what,
                          std::string_view text) {
    // The user's text goes through Shown, so a long or binary word still makes one short line.
    const std::string got = " (got " + Shown(text) + ")";
    if (problem == NumberProblem::kOutOfRange) return "--" + name + " is out of range" + got;
    return "--" + name + " must be " + what + got;
}

// Text that is no number is bad syntax; a number too large for any option is refused input.
int CodeFor(NumberProblem problem) {
    return problem == NumberProblem::kOutOfRange ? kExitRejected : kExitUsage;
}

}  // namespace

// Any word longer than two characters that starts with "--" is an option and always consumes the
// next word as its value, even when that word also starts with "--". A bare "--" or a "-x" word is
// kept as positional.
bool Arguments::Parse(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            // Names are stored without their dashes; Take, Peek and Unused all use the bare name.
            const std::string name = word.substr(2);
            if (i + 1 >= argc) {
                m_error = "option " + Shown("--" + name) + " needs a value";
                return false;
            }
            // A repeated option is refused rather than letting the later value win.
            if (m_options.count(name) != 0) {
                m_error = "option " + Shown("--" + name) + " given twice";
                return false;
            }
            m_options[name] = argv[++i];
        } else {
            m_positional.push_back(word);
        }
    }
    return true;
}

std::optional<std::string> Arguments::Take(const std::string& name) {
    const auto it = m_options.find(name);
    if (it == m_options.end()) return std::nullopt;
    // This mark is what keeps the name out of Unused, so an option read only through Peek or Has
    // still counts as unused.
    m_taken[name] = true;
    return it->second;
}

const std::string* Arguments::Peek(const std::string& name) const {
    const auto it = m_options.find(name);
    return it == m_options.end() ? nullptr : &it->second;
}

std::vector<std::string> Arguments::Unused() const {
    std::vector<std::string> unused;
    // Walks the map in key order, so the list comes out sorted by name, each name with its dashes
    // put back.
    for (const auto& [name, value] : m_options) {
        if (m_taken.count(name) == 0) unused.push_back("--" + name);
    }
    return unused;
}

bool PrintHelpIfAsked(int argc, char** argv, const char* usage) {
    for (int i = 0; i < argc; ++i) {
        // Every word is scanned, value words included, so "--help" anywhere wins, even as the
        // value of another option.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s\n", usage);
            return true;
        }
    }
    return false;
}

namespace {

const char* g_programName = "filters";

}  // namespace

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", g_programName, message.c_str());
    return code;
}

int WriteToStandardOutput(const std::string& text) {
    // A short fwrite and a failing fflush both count, since a closed pipe or a full disk may show
    // up only when the buffer is flushed.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return Fail(kExitRejected, "cannot write to standard output");
    return kExitOk;
}

void Warn(const std::string& message) {
    std::fprintf(stderr, "%s: warning: %s\n", g_programName, message.c_str());
}

void SetProgramName(const char* name) {
    // Only the pointer is kept, so the name must stay alive for as long as Fail or Warn may print.
    g_programName = name;
}

std::string Shown(std::string_view word) {
    std::string shown = "\"";
    std::size_t chars = 0;
    std::size_t i = 0;
    // chars counts shown characters, not bytes. A four-byte UTF-8 character and a single \xNN
    // escape each count as one.
    while (i < word.size() && chars < kShownChars) {
        const auto byte = static_cast<unsigned char>(word[i]);
        // Printable ASCII other than backslash passes through as is. A backslash is escaped so it
        // cannot look like the start of an escape. Bytes 0x80 and up pass only as a whole
        // character accepted by Utf8Length.
        std::size_t length = byte >= 0x20 && byte < 0x7F && byte != '\\' ? 1 : byte >= 0x80 ? Utf8Length(word, i) : 0;
        if (length > 0) {
            shown.append(word.substr(i, length));
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
            // An escape consumes one byte, so each remaining byte of a broken sequence gets its
            // own try.
            length = 1;
        }
        i += length;
        ++chars;
    }
    // The dots appear only when bytes remain, so a word of exactly kShownChars characters is shown
    // whole.
    if (i < word.size()) shown += "...";
    return shown + "\"";
}

std::optional<double> ReadDouble(std::string_view text, NumberProblem& problem) {
    const auto value = text::ParseDouble(text);
    // WhyRefused runs only after the strict parse fails, to tell bad syntax apart from a number
    // too large.
    problem = value ? NumberProblem::kNone : WhyRefused<double>(text);
    return value;
}

std::optional<long long> ReadInt(std::string_view text, NumberProblem& problem) {
    const auto value = text::ParseInt(text);
    problem = value ? NumberProblem::kNone : WhyRefused<long long>(text);
    return value;
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text, NumberProblem& problem) {
    problem = NumberProblem::kNone;
    std::vector<double> values;
    // A run of separators yields empty words, which are skipped, so "1,, 2," gives {1, 2}. start =
    // end + 1 steps past the separator and ends the loop after the last word.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        if (end > start) {
            const auto value = ReadDouble(text.substr(start, end - start), problem);
            // The first bad word ends the parse, and problem keeps the reason ReadDouble gave.
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        start = end + 1;
    }
    return values;
}

std::optional<double> OptionReader::Double(const std::string& name) {
    // Take marks the option used even when its value is refused on the next line.
    const auto text = m_args.Take(name);
    if (!text) return std::nullopt;
    NumberProblem problem{};
    const auto value = ReadDouble(*text, problem);
    // The exit code follows the problem: 64 for text that is not a number, 2 for a number too
    // large for a double.
    if (!value) Refuse(NumberMessage(name, problem, "a number", *text), CodeFor(problem));
    return value;
}

std::optional<double> OptionReader::Double(const std::string& name, double low, double high, const char* unit) {
    const auto value = Double(name);
    if (!value) return std::nullopt;
    // The test is written as a negation, so a NaN, which fails both comparisons, is refused too.
    if (!(*value >= low && *value <= high)) {
        Refuse("--" + name + " must be " + Num(low) + " to " + Num(high) + unit + " (got " + Num(*value) + ")");
        return std::nullopt;
    }
    return value;
}

std::optional<double> OptionReader::Positive(const std::string& name, double high, const char* unit) {
    const auto value = Double(name);
    if (!value) return std::nullopt;
    if (!(*value > 0.0 && *value <= high)) {
        Refuse("--" + name + " must be above 0 and at most " + Num(high) + unit + " (got " + Num(*value) + ")");
        return std::nullopt;
    }
    return value;
}

std::optional<long long> OptionReader::Int(const std::string& name, long long low, long long high,
                                           const std::string& rule) {
    const auto text = m_args.Take(name);
    if (!text) return std::nullopt;
    NumberProblem problem{};
    const auto value = ReadInt(*text, problem);
    // The range text is built once so both refusals below use the same wording, for example "1 to
    // 100" when no rule is given.
    const std::string range = rule.empty() ? text::FormatInt(low) + " to " + text::FormatInt(high) : rule;
    if (!value) {
        // A whole number too large for any count is refused as out of range, like one just past.
        if (problem == NumberProblem::kOutOfRange)
            Refuse("--" + name + " must be " + range + " (got " + Shown(*text) + ")");
        else
            Refuse(NumberMessage(name, problem, "a whole number", *text), kExitUsage);
        return std::nullopt;
    }
    // A value that parses but lies outside [low, high] is refused with the default code
    // kExitRejected.
    if (*value < low || *value > high) {
        Refuse("--" + name + " must be " + range + " (got " + text::FormatInt(*value) + ")");
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<double>> OptionReader::List(const std::string& name) {
    const auto text = m_args.Take(name);
    if (!text) return std::nullopt;
    NumberProblem problem{};
    auto values = ParseNumberList(*text, problem);
    // A text of only separators gives an empty list with problem kNone, so it is refused as a
    // usage error with code 64.
    if (!values || values->empty()) {
        if (problem == NumberProblem::kOutOfRange)
            Refuse("--" + name + " holds a number out of range (got " + Shown(*text) + ")", CodeFor(problem));
        else
            Refuse("--" + name + " must be a list of numbers (got " + Shown(*text) + ")", kExitUsage);
        return std::nullopt;
    }
    return values;
}

void OptionReader::Refuse(const std::string& message, int code) {
    // Only the first refusal prints and sets the code; later ones return here, so m_code keeps the
    // first code.
    if (Failed()) return;
    Fail(code, message);
    m_code = code;
}

// Ten significant digits keep messages short; the coefficient writers use 17 digits where exact
// values matter.
std::string Num(double value) { return text::FormatGeneral(value, 10); }

}  // namespace filters::app
