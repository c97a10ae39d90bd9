// Samples as text, for every command that reads a signal (filters spectrum, filters-gui plot):
// the file's numbers, and whether the spectrum analyzer takes them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace filters::app {

// The samples of a text, or the one-line reason it has none usable.
struct Samples {
    std::vector<float> values;
    std::string error;
};

// The numbers of a file, separated by any white space; standard input when path is "-". At
// most kMaxSpectrumSamples.
Samples ReadSampleFile(const std::string& path);

// Why the spectrum of count samples at rate Hz (as the analyzer keeps it) cannot be taken, in one
// line naming the rate as given; empty when it can.
std::string SpectrumInputProblem(std::size_t count, float rate, double rateAsGiven);

}  // namespace filters::app
