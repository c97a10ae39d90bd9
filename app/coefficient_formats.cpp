/*
 * Turns a filter's taps into text in one of four layouts. CoefficientsOf copies the taps into a
 * vector, and FindCoefficientFormat maps a name to the enum. FormatCoefficients then dispatches to
 * one writer per layout; the JSON and C header writers also print the DesignDescription. Every
 * number is written through Full.
 */
#include "app/coefficient_formats.h"

#include "platform/number_text.h"

namespace filters::app {
namespace {

// Seventeen significant digits are enough for a double to read back as the same value, so pasted
// coefficients reproduce the design exactly.
std::string Full(double value) { return text::FormatGeneral(value, 17); }

std::string Joined(const std::vector<double>& values, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += separator;
        out += Full(values[i]);
    }
    return out;
}

// JSON strings here are the host's own names; only the two characters JSON reserves need care.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only the quote and the backslash get a backslash in front; every other character,
        // control characters included, is copied unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Text(const std::vector<double>& h) {
    std::string out;
    for (double v : h) out += Full(v) + "\n";
    return out;
}

std::string Csv(const std::vector<double>& h) {
    std::string out = "index,coefficient\n";
    // Rows are numbered from 0, matching the index into h.
    for (std::size_t i = 0; i < h.size(); ++i) out += text::FormatInt(static_cast<long long>(i)) + "," + Full(h[i]) + "\n";
    return out;
}

std::string Json(const std::vector<double>& h, const DesignDescription& what) {
    std::string out = "{\n";
    out += "  \"method\": " + JsonString(what.method) + ",\n";
    out += "  \"taps\": " + text::FormatInt(static_cast<long long>(h.size())) + ",\n";
    out += "  \"rate_hz\": " + Full(what.rate) + ",\n";
    out += "  \"band_edges_hz\": [" + Joined(what.edges, ", ") + "],\n";
    out += "  \"desired\": [" + Joined(what.desired, ", ") + "],\n";
    if (!what.weights.empty()) out += "  \"weights\": [" + Joined(what.weights, ", ") + "],\n";
    out += "  \"window\": " + JsonString(what.window) + ",\n";
    out += "  \"coefficients\": [\n";
    // Every coefficient except the last ends in a comma, because JSON allows no trailing comma.
    for (std::size_t i = 0; i < h.size(); ++i) out += "    " + Full(h[i]) + (i + 1 < h.size() ? ",\n" : "\n");
    return out + "  ]\n}\n";
}

std::string CHeader(const std::vector<double>& h, const DesignDescription& what) {
    // The count is formatted once and used both in the comment and in FIR_TAP_COUNT, which sizes
    // the array.
    const std::string n = text::FormatInt(static_cast<long long>(h.size()));
    std::string out = "/* Linear-phase FIR filter: " + n + " taps, " + what.method + " design at " +
                      Full(what.rate) + " Hz.\n";
    out += " * band edges (Hz): " + Joined(what.edges, " ") + "\n";
    out += " * desired: " + Joined(what.desired, " ") + "\n";
    if (!what.weights.empty()) out += " * weights: " + Joined(what.weights, " ") + "\n";
    out += " * window: " + what.window + "\n */\n";
    out += "#define FIR_TAP_COUNT " + n + "\n";
    out += "static const double fir_coefficients[FIR_TAP_COUNT] = {\n";
    // Every tap, the last one included, ends in a comma, which a C initializer list accepts.
    for (double v : h) out += "    " + Full(v) + ",\n";
    return out + "};\n";
}

}  // namespace

std::vector<double> CoefficientsOf(const CFIRFilter& filter) {
    // The vector is sized from GetTapCount, then filled by index from 0 to count - 1.
    std::vector<double> h(static_cast<std::size_t>(filter.GetTapCount()));
    for (int i = 0; i < filter.GetTapCount(); ++i) h[i] = filter.GetCoefficient(i);
    return h;
}

std::optional<CoefficientFormat> FindCoefficientFormat(std::string_view name) {
    if (name == "text") return CoefficientFormat::kText;
    if (name == "csv") return CoefficientFormat::kCsv;
    if (name == "json") return CoefficientFormat::kJson;
    if (name == "c-header") return CoefficientFormat::kCHeader;
    return std::nullopt;
}

std::string FormatCoefficients(const std::vector<double>& h, CoefficientFormat format,
                               const DesignDescription& what) {
    switch (format) {
        case CoefficientFormat::kCsv: return Csv(h);
        case CoefficientFormat::kJson: return Json(h, what);
        case CoefficientFormat::kCHeader: return CHeader(h, what);
        case CoefficientFormat::kText: break;
    }
    // kText, and any value outside the four named ones, falls out of the switch into the
    // one-per-line form.
    return Text(h);
}

}  // namespace filters::app
