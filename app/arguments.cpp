#include "app/arguments.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/number_text.h"

namespace filters::app {

bool Arguments::Parse(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            const std::string name = word.substr(2);
            if (i + 1 >= argc) {
                m_error = "option --" + name + " needs a value";
                return false;
            }
            if (m_options.count(name) != 0) {
                m_error = "option --" + name + " given twice";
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
    m_taken[name] = true;
    return it->second;
}

std::vector<std::string> Arguments::Unused() const {
    std::vector<std::string> unused;
    for (const auto& [name, value] : m_options) {
        if (m_taken.count(name) == 0) unused.push_back("--" + name);
    }
    return unused;
}

bool PrintHelpIfAsked(int argc, char** argv, const char* usage) {
    for (int i = 0; i < argc; ++i) {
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

void SetProgramName(const char* name) {
    g_programName = name;
}

std::optional<double> TakeDouble(Arguments& args, const std::string& name, bool& failed) {
    const auto text = args.Take(name);
    if (!text) return std::nullopt;
    const auto value = text::ParseDouble(*text);
    if (!value) {
        Fail(kExitUsage, "--" + name + " must be a number (got \"" + *text + "\")");
        failed = true;
    }
    return value;
}

std::optional<long long> TakeInt(Arguments& args, const std::string& name, bool& failed) {
    const auto text = args.Take(name);
    if (!text) return std::nullopt;
    const auto value = text::ParseInt(*text);
    if (!value) {
        Fail(kExitUsage, "--" + name + " must be a whole number (got \"" + *text + "\")");
        failed = true;
    }
    return value;
}

std::optional<std::vector<double>> TakeList(Arguments& args, const std::string& name, bool& failed) {
    const auto text = args.Take(name);
    if (!text) return std::nullopt;
    auto values = ParseNumberList(*text);
    if (!values || values->empty()) {
        Fail(kExitUsage, "--" + name + " must be a list of numbers (got \"" + *text + "\")");
        failed = true;
        return std::nullopt;
    }
    return values;
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text) {
    std::vector<double> values;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        if (end > start) {
            const auto value = text::ParseDouble(text.substr(start, end - start));
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        start = end + 1;
    }
    return values;
}

}  // namespace filters::app
