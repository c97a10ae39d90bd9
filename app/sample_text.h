// Samples as text: numbers separated by white space or new lines.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace filters::app {

// The spectrum analyzer works on at most 2^26 samples (after stretching to a power of two).
constexpr std::size_t kMaxSamples = std::size_t{1} << 26;

// The samples of a text, line by line, or the one-line reason it has none usable.
struct Samples {
    std::vector<float> values;
    std::string error;
};

Samples ReadSamples(std::istream& in);
// From a file, or from standard input when path is "-".
Samples ReadSamplesFrom(const std::string& path);

}  // namespace filters::app
