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
    // Whether --name was given, without marking it used.
    bool Has(const std::string& name) const { return m_options.count(name) != 0; }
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

// Prints "filters: <message>" on standard error and returns code.
int Fail(int code, const std::string& message);

// Numeric option helpers: nullopt when absent; on bad text they print a one-line usage error
// naming the option and set failed.
std::optional<double> TakeDouble(Arguments& args, const std::string& name, bool& failed);
std::optional<long long> TakeInt(Arguments& args, const std::string& name, bool& failed);
// A list of at least one number, e.g. "0 100 150 500" (as ParseNumberList).
std::optional<std::vector<double>> TakeList(Arguments& args, const std::string& name, bool& failed);

// The numbers of a text, separated by spaces, tabs or commas; empty when the text holds only
// separators, nullopt when a word is not a number.
std::optional<std::vector<double>> ParseNumberList(std::string_view text);

}  // namespace filters::app
