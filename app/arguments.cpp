#include "app/arguments.h"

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

bool WantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "filters: %s\n", message.c_str());
    return code;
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

std::optional<std::vector<double>> TakeList(Arguments& args, const std::string& name, bool& failed,
                                            bool allowSemicolon) {
    const auto text = args.Take(name);
    if (!text) return std::nullopt;
    std::vector<double> values;
    std::string word;
    auto flush = [&]() {
        if (word.empty()) return true;
        const auto value = text::ParseDouble(word);
        word.clear();
        if (!value) return false;
        values.push_back(*value);
        return true;
    };
    bool bad = false;
    for (const char c : *text) {
        const bool separator = c == ' ' || c == '\t' || c == ',' || (allowSemicolon && c == ';');
        if (!separator) {
            word.push_back(c);
        } else if (!flush()) {
            bad = true;
            break;
        }
    }
    if (bad || !flush() || values.empty()) {
        Fail(kExitUsage, "--" + name + " must be a list of numbers (got \"" + *text + "\")");
        failed = true;
        return std::nullopt;
    }
    return values;
}

}  // namespace filters::app
