// The text report of a FIR filter: its length, every coefficient, and the magnitude and phase
// responses at w = 0, 0.01, ..., 0.49 cycles per sample, as Windows-1251 text with CR LF endings
// (a Windows text file, like the settings file, for the tools that read it).
#include <initializer_list>
#include <string>
#include <string_view>

#include "dsp/fir/fir_filter.h"
#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"

namespace {

using filters::text::FormatFixed;
using filters::text::FormatInt;

// One line from its pieces; appending avoids building temporaries ("..." + std::string).
void AppendLine(std::string& text, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) text += piece;
    text += '\n';
}

constexpr int kGridPoints = 50;
constexpr double kGridStep = 0.01;  // 0.5 / 50: the Nyquist frequency itself is not listed

// One response block: its heading, then "При w = <w> |<label>| = <value>" per grid point.
void AppendResponseBlock(std::string& text, const char* heading, const char* label,
                         const double (&values)[kGridPoints]) {
    text += heading;
    for (int i = 0; i < kGridPoints; ++i) {
        const double w = i * kGridStep;
        AppendLine(text,
                   {"При w = ", FormatFixed(w, 6), " |", label, "| = ", FormatFixed(values[i], 6)});
    }
}

bool ComposeReport(const CFIRFilter& filter, std::string& text) {
    const int taps = filter.GetTapCount();
    if (taps <= 0) return false;
    // Both blocks from one evaluation of the response per grid point.
    double magnitudes[kGridPoints] = {};
    double phases[kGridPoints] = {};
    for (int i = 0; i < kGridPoints; ++i) {
        if (!filter.GetMagnitudeAndPhaseResponse(i * kGridStep, magnitudes[i], phases[i])) {
            return false;
        }
    }
    AppendLine(text, {"Порядок фильтра N = ", FormatInt(taps), "\n"});
    text += "\nИмпульсная характеристика:\n";
    for (int i = 0; i < taps; ++i) {
        AppendLine(text, {"h", FormatInt(i), " = ", FormatFixed(filter.GetCoefficient(i), 6)});
    }
    AppendResponseBlock(text, "\nАмплитудно - частотная характеристика:\n", "АЧХ", magnitudes);
    AppendResponseBlock(text, "\nФазо - частотная характеристика:\n", "ФЧХ", phases);
    return true;
}

// The report is composed with "\n" and written with the CR LF of Windows text files.
std::string WithWindowsLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

bool CFIRFilter::WriteFilterReport(const std::string& path) const {
    try {
        std::string text;
        if (path.empty() || !ComposeReport(*this, text)) return false;
        return filters::files::ReplaceFileContents(path, filters::text::Utf8ToCp1251(WithWindowsLineEnds(text)));
    } catch (...) {
        return false;
    }
}
