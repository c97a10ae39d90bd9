// Command-line parsing of the filters host: "--name value" options and positional words.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filters::app {

// Exit codes: 2 for input the library or the host refused, 64 for bad command-line syntax.
constexpr int kExitOk = 0;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

class Arguments {
public:
    // argv after the command word. Every "--name" takes the next word as its value.
    // False (with error() set) when an option lacks its value or appears twice.
    bool Parse(int argc, char** argv);

    // The value of --name, and marks it used. nullopt when absent.
    std::optional<std::string> Take(const std::string& name);
    // The value of --name without marking it used; null when absent.
    const std::string* Peek(const std::string& name) const;
    // Whether --name was given, without marking it used.
    bool Has(const std::string& name) const { return Peek(name) != nullptr; }
    const std::vector<std::string>& Positional() const { return m_positional; }
    // Options given but never taken (misspelt or not for this command), for the usage error.
    std::vector<std::string> Unused() const;
    const std::string& Error() const { return m_error; }

private:
    std::map<std::string, std::string> m_options;
    std::map<std::string, bool> m_taken;
    std::vector<std::string> m_positional;
    std::string m_error;
};

// When the words hold --help or -h, prints usage on standard output and returns true.
// Checked before parsing, since --help takes no value.
bool PrintHelpIfAsked(int argc, char** argv, const char* usage);

// Prints "<program>: <message>" on standard error and returns code.
int Fail(int code, const std::string& message);
// Prints "<program>: warning: <message>" on standard error; the command goes on.
void Warn(const std::string& message);
// Writes text whole to standard output and flushes it; kExitOk, or kExitRejected after the
// one-line "cannot write to standard output" when either fails (a full disk, a closed pipe).
int WriteToStandardOutput(const std::string& text);
// The program name Fail and Warn print; "filters" unless set.
void SetProgramName(const char* name);

// A word from the user as a message shows it: in double quotes, at most kShownChars characters,
// control characters, DEL and bytes that are not UTF-8 written as \xNN, and "..." when cut. So a
// megabyte of binary garbage gives one short line.
constexpr std::size_t kShownChars = 40;
std::string Shown(std::string_view word);

// Why a number text was not taken.
enum class NumberProblem {
    kNone,
    kNotANumber,  // not the form of a number
    kOutOfRange,  // a number, but beyond what a double (or a long long) holds: 1e400
};
std::optional<double> ReadDouble(std::string_view text, NumberProblem& problem);
std::optional<long long> ReadInt(std::string_view text, NumberProblem& problem);

// The numbers of a text, separated by spaces, tabs or commas; empty when the text holds only
// separators, nullopt when a word is not a number (problem then says why).
std::optional<std::vector<double>> ParseNumberList(std::string_view text, NumberProblem& problem);

// Reads the options of one command and remembers the first thing refused: its one-line message
// goes to standard error at once and Code() gives the exit code, 64 for text that is no number
// and 2 for a number outside what the option accepts. Later refusals print nothing, so the user
// sees one line.
class OptionReader {
public:
    explicit OptionReader(Arguments& args) : m_args(args) {}

    std::optional<std::string> Text(const std::string& name) { return m_args.Take(name); }
    // A number; nullopt when absent or refused.
    std::optional<double> Double(const std::string& name);
    // A number from low to high, both included (the message names both and the unit).
    std::optional<double> Double(const std::string& name, double low, double high, const char* unit);
    // A number above 0 and at most high.
    std::optional<double> Positive(const std::string& name, double high, const char* unit);
    // A whole number from low to high, both included; rule, when given, is how the message
    // states the range ("3 to 8191, odd, for fourier").
    std::optional<long long> Int(const std::string& name, long long low, long long high,
                                 const std::string& rule = {});
    // A list of at least one number, e.g. "0 100 150 500".
    std::optional<std::vector<double>> List(const std::string& name);

    // Refuses with a message of the caller's (code 2 unless given) when nothing was refused yet.
    void Refuse(const std::string& message, int code = kExitRejected);
    bool Failed() const { return m_code != kExitOk; }
    int Code() const { return m_code; }

private:
    Arguments& m_args;
    int m_code = kExitOk;
};

// Number text for messages: up to 10 significant digits, locale-free.
std::string Num(double value);

}  // namespace filters::app
