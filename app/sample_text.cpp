/*
 * Parses whitespace-separated numbers line by line into single-precision samples. It stops at the
 * first word that is not a number, is not finite as a float, or would go past kMaxSamples, and
 * names the line and the word. ReadSamplesFrom picks standard input for "-", or an opened file.
 */
#include "app/sample_text.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/number_text.h"

namespace filters::app {
namespace {

// Newline is left out because getline has already removed it from each line.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

Samples ReadSamples(std::istream& in) {
    Samples result;
    std::string text;
    for (long long line = 1; std::getline(in, text); ++line) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (IsSpace(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !IsSpace(text[end])) ++end;
            const std::string word = text.substr(i, end - i);
            i = end;
            const std::string where = "line " + text::FormatInt(line) + ": \"" + word + "\" ";
            const auto value = text::ParseDouble(word);
            if (!value) {
                result.error = where + "is not a number";
                return result;
            }
            // A double that fits but overflows a float, such as 1e39, becomes infinite here and is
            // refused below.
            const auto sample = static_cast<float>(*value);
            if (!std::isfinite(sample)) {
                result.error = where + "is not a finite single-precision sample";
                return result;
            }
            // Checked before the push, so exactly kMaxSamples are allowed and the next sample is
            // refused.
            if (result.values.size() == kMaxSamples) {
                result.error = "too many samples (at most " + text::FormatInt(kMaxSamples) + ")";
                return result;
            }
            result.values.push_back(sample);
        }
    }
    // bad() tells a read failure apart from the ordinary end of input that ended the loop.
    if (in.bad()) result.error = "the input could not be read";
    return result;
}

Samples ReadSamplesFrom(const std::string& path) {
    if (path == "-") return ReadSamples(std::cin);
    std::ifstream file(path);
    if (!file) return {{}, "cannot open \"" + path + "\""};
    return ReadSamples(file);
}

}  // namespace filters::app
