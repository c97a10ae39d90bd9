// The coefficients of a FIR design in the forms people paste them into: one per line, CSV, JSON
// and a C header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/fir/fir_filter.h"

namespace filters::app {

enum class CoefficientFormat { kText, kCsv, kJson, kCHeader };

// The taps of a filter, h[0 .. N-1].
std::vector<double> CoefficientsOf(const CFIRFilter& filter);

// text, csv, json or c-header; nullopt for another name.
std::optional<CoefficientFormat> FindCoefficientFormat(std::string_view name);
inline constexpr const char* kCoefficientFormatNames = "text|csv|json|c-header";

// What the design was, for the JSON fields and the C header's comment. Every text here is the
// host's own (method and window names it accepted, numbers it formatted), never raw user input.
struct DesignDescription {
    std::string method;
    double rate = 0.0;
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;  // empty where the method takes none
    std::string window;           // "none" or the window's name with its parameters
};

// The coefficients at full precision (17 significant digits) in the chosen form, ending in a
// newline. text: one per line; csv: "index,coefficient" then one row each; json: an object with
// the description and a "coefficients" array; c-header: a comment with the description and a
// static const double array of the taps.
std::string FormatCoefficients(const std::vector<double>& h, CoefficientFormat format,
                               const DesignDescription& what);

}  // namespace filters::app
