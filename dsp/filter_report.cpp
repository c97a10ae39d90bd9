// The text report of a FIR filter: its length, every coefficient, and the magnitude and phase
// responses at w = 0, 0.01, ..., 0.49 cycles per sample, as Windows-1251 text with "\n" endings.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dsp/fir_filter.h"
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
template <class Query>
bool AppendResponseBlock(std::string& text, const char* heading, const char* label, Query query) {
    text += heading;
    for (int i = 0; i < kGridPoints; ++i) {
        const double w = i * kGridStep;
        double value = 0.0;
        if (!query(w, value)) return false;
        AppendLine(text,
                   {"При w = ", FormatFixed(w, 6), " |", label, "| = ", FormatFixed(value, 6)});
    }
    return true;
}

bool ComposeReport(const CFIRFilter& filter, std::string& text) {
    const int taps = filter.GetTapCount();
    if (taps <= 0) return false;
    AppendLine(text, {"Порядок фильтра N = ", FormatInt(taps), "\n"});
    text += "\nИмпульсная характеристика:\n";
    for (int i = 0; i < taps; ++i) {
        AppendLine(text, {"h", FormatInt(i), " = ", FormatFixed(filter.GetCoefficient(i), 6)});
    }
    return AppendResponseBlock(
               text, "\nАмплитудно - частотная характеристика:\n", "АЧХ",
               [&](double w, double& v) { return filter.GetMagnitudeResponse(w, v); }) &&
           AppendResponseBlock(text, "\nФазо - частотная характеристика:\n", "ФЧХ",
                               [&](double w, double& v) { return filter.GetPhaseResponse(w, v); });
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a new file beside path (same directory, so the final rename stays on one file system),
// with the permissions an ordinary create would give. -1 when none can be made.
int CreateSibling(const std::string& path, std::string& siblingPath) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingPath = path + ".tmp-" + FormatInt(::getpid()) + "-" + FormatInt(serial++);
        const int fd = ::open(siblingPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Replaces the file at path with bytes as a whole: written and flushed to a sibling first, then
// renamed over the target. On any failure the sibling is removed and the old file stays as it was.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string siblingPath;
    const int fd = CreateSibling(path, siblingPath);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(siblingPath.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(siblingPath.c_str());
    return ok;
}

}  // namespace

bool CFIRFilter::WriteFilterReport(const std::string& path) const {
    try {
        std::string text;
        if (path.empty() || !ComposeReport(*this, text)) return false;
        return ReplaceFile(path, filters::text::Utf8ToCp1251(text));
    } catch (...) {
        return false;
    }
}
