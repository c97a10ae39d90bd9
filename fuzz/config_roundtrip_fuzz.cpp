// The whole configuration round trip through IFilter. The input is a settings file as it lies on
// disk (Windows-1251). Load it; when it loads (a rate set if it holds none), filter a fixed block,
// save into a new file, load that into a new filter, filter the block again and save over the same
// file: the second load succeeds, both outputs are equal bit for bit and the second save leaves
// the file's bytes as they were. Whether or not the input loads, the first filter is also saved
// over the input file itself, and that file must load and filter exactly as the new file does.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/filter_handle.h"
#include "manager/filter_factory.h"
#include "platform/cp1251.h"
#include "support/fuzz_support.h"

namespace {

using filters::app::FilterHandle;
using filters::fuzz::Broken;
using filters::fuzz::Printable;
using filters::fuzz::ReadWholeFile;
using filters::fuzz::ScratchPath;

constexpr float kFallbackRate = 1000.0f;

// An impulse, then a few cycles of two tones and a step: every kind answers it with something.
const std::vector<float>& Block() {
    static const std::vector<float> block = [] {
        std::vector<float> b(96);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i);
            b[i] = static_cast<float>(0.5 * std::sin(0.3 * t) + 0.25 * std::sin(2.1 * t) + (i >= 48 ? 0.5 : 0.0));
        }
        b[0] = 1.0f;
        return b;
    }();
    return block;
}

// One filter's answer to the block: refused, or its samples.
struct Response {
    bool filtered = false;
    std::vector<float> out;

    bool operator==(const Response& other) const {
        return filtered == other.filtered && out.size() == other.out.size() &&
               (out.empty() || std::memcmp(out.data(), other.out.data(), out.size() * sizeof(float)) == 0);
    }
};

Response FilterBlock(IFilter& filter) {
    Response r;
    r.filtered = filter.Filter(Block(), r.out);
    if (!r.filtered) r.out.clear();
    return r;
}

std::string Describe(const Response& r) {
    if (!r.filtered) return "refused";
    std::string s = "first samples";
    for (std::size_t i = 0; i < r.out.size() && i < 4; ++i) s += " " + std::to_string(r.out[i]);
    return s;
}

FilterHandle NewFilter() {
    FilterHandle filter(CFilterFactory::NewFilter());
    if (!filter) Broken("a new filter", "NewFilter gave null");
    return filter;
}

std::string Bytes(const std::string& path) { return ReadWholeFile(path).value_or("<unreadable>"); }

// The first line where two files differ, for the report.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    const auto lineAt = [from](const std::string& s) {
        return Printable(filters::text::Cp1251ToUtf8(s.substr(from, s.find_first_of("\r\n", from) - from)));
    };
    return "at byte " + std::to_string(at) + ": \"" + lineAt(a) + "\" became \"" + lineAt(b) + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filters::fuzz::KeepReportChannel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = ScratchPath("input.ini");
    const std::string saved = ScratchPath("saved.ini");
    filters::fuzz::RemoveFile(saved);
    if (!filters::fuzz::WriteWholeFile(input, std::string_view(reinterpret_cast<const char*>(data), size)))
        Broken("scratch file", input);

    FilterHandle first = NewFilter();
    const bool loaded = first->LoadSettings(input);
    Response firstResponse;
    if (loaded) {
        const float rate = first->GetSampleRate();
        if (!(rate > 0.0f) || !std::isfinite(rate)) first->SetSampleRate(kFallbackRate);
        firstResponse = FilterBlock(*first);
    }
    const bool savedNew = first->SaveSettings(saved);
    if (loaded && !savedNew) Broken("a loaded configuration saves", "SaveSettings into a new file failed");
    const bool savedOver = first->SaveSettings(input);
    if (loaded && !savedOver) Broken("a loaded configuration saves", "SaveSettings over the file it came from failed");
    if (!savedNew) return 0;

    FilterHandle second = NewFilter();
    const bool reloaded = second->LoadSettings(saved);
    if (loaded && !reloaded)
        Broken("what SaveSettings writes, LoadSettings reads back",
               "the saved file (" + std::to_string(Bytes(saved).size()) + " bytes) did not load");
    const Response secondResponse = reloaded ? FilterBlock(*second) : Response{};
    if (loaded && !(secondResponse == firstResponse))
        Broken("save and load keep the filter", "before the save: " + Describe(firstResponse) +
                                                    "; after the load: " + Describe(secondResponse));
    // What a save writes over an existing file must read as what it writes into a new one.
    if (savedOver) {
        FilterHandle third = NewFilter();
        const bool overLoaded = third->LoadSettings(input);
        if (overLoaded != reloaded)
            Broken("a save over an existing file loads like a save into a new file",
                   std::string("the new file ") + (reloaded ? "loads" : "does not load") + ", the file saved over " +
                       (overLoaded ? "loads" : "does not load"));
        const Response overResponse = overLoaded ? FilterBlock(*third) : Response{};
        if (!(overResponse == secondResponse))
            Broken("a save over an existing file loads like a save into a new file",
                   "new file: " + Describe(secondResponse) + "; file saved over: " + Describe(overResponse));
    }

    if (reloaded) {
        const std::string before = Bytes(saved);
        if (!second->SaveSettings(saved)) Broken("a loaded configuration saves", "the second save failed");
        const std::string after = Bytes(saved);
        if (after != before)
            Broken("save, load, save leaves the same bytes", FirstDifference(before, after));
    }

    return 0;
}
