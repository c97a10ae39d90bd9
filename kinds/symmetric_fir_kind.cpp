/*
 * Implements the symmetric FIR kind. It keeps a method, a window list with its own alpha and beta
 * for each window, a tap count, a band count and three band tables (two edges, one desired value
 * and one weight per band), and designs a CSymmetricFIRFilter from them. Load, Save and the
 * setters keep the tables sized to the band count through FitTables, and SynthesizeLocked refuses
 * to design when they disagree. Designs run under the kind's lock, except in ApplyPanelInput,
 * which designs a trial outside it and commits only if rate, band count, method and window are
 * unchanged.
 */
#include "kinds/symmetric_fir_kind.h"

#include <cmath>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "kinds/kind_names.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"

namespace {

// Keys of the kind's INI section; Load reads them and Save writes them in the same order.
constexpr const char* kTapsKey = "Число отсчетов ИХ";
constexpr const char* kBandsKey = "Число полос";
constexpr const char* kMethodKey = "Метод аппроксимации";
constexpr const char* kWindowKey = "Тип окна";
constexpr const char* kAlphaKey = "Альфа";
constexpr const char* kBetaKey = "Бета";

// A counted table in the INI section: its length under countKey, entry i under entryKey + i.
struct TableKeys {
    const char* countKey;
    const char* entryKey;
};
constexpr TableKeys kEdgeKeys = {"Количество частот", "Частота №"};
constexpr TableKeys kDesiredKeys = {"Количество АЧХ", "Желаемая АЧХ №"};
constexpr TableKeys kWeightKeys = {"Количество весов", "Вес №"};

// The edge table holds two entries per band and is the longest of the three, so this bound covers
// every table a load accepts.
constexpr int kMaxTableEntries = 2 * CSymmetricFIRKind::kMaxBands;

// The window list's labels; index = WND_TYPE value.
constexpr const char* kWindowNames[] = {
    "Нет",     "Хэмминга",        "Хэннинга", "Блэкмана", "Кайзера", "Блэкмана-Хэрриса", "Бартлета",
    "Парзьена", "Плосковершинное", "Рисса",    "Коши",     "Римана",  "Гаусса",
};

// Entry i's key is entryKey with FormatInt(i) appended, so entries are numbered from 0.
std::string EntryKey(const TableKeys& keys, int index) {
    return keys.entryKey + filters::text::FormatInt(index);
}

// Reads the count (a missing count keeps the table's length), resizes the table (new entries 0)
// and reads every entry as float. A missing entry keeps what the table held.
bool LoadTable(const CSettingsStore& store, const char* section, const TableKeys& keys,
               std::vector<double>& table) {
    // Starting from the current length means a missing count keeps the table as long as it was.
    int count = static_cast<int>(table.size());
    bool ok = store.ReadInt(section, keys.countKey, &count);
    // A count outside 0 .. kMaxTableEntries fails the load and empties the table instead of
    // allocating for it.
    if (count < 0 || count > kMaxTableEntries) {
        ok = false;
        count = 0;
    }
    try {
        // resize keeps the existing entries; if memory runs out, the table is left as it was and
        // no entries are read.
        table.resize(static_cast<std::size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        // Entries are read as float and widened, so a loaded table carries only float precision.
        if (store.ReadFloat(section, EntryKey(keys, i).c_str(), &value)) {
            table[static_cast<std::size_t>(i)] = value;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool SaveTable(CSettingsStore& store, const char* section, const TableKeys& keys,
               const std::vector<double>& table) {
    const int count = static_cast<int>(table.size());
    bool ok = store.WriteInt(section, keys.countKey, count);
    for (int i = 0; i < count; ++i) {
        const float value = static_cast<float>(table[static_cast<std::size_t>(i)]);
        ok = store.WriteFloat(section, EntryKey(keys, i).c_str(), value) && ok;
    }
    return ok;
}

// The panel's rule for tables whose length disagrees with the band count: resize keeping the
// entries; a resized edge table starts at 0 and ends at rate / 2 (0 while no rate is set); new
// weights 1, new desired 0.
// All or nothing: false, tables unchanged, for a band count out of range or without memory.
bool FitTables(std::vector<double>& edges, std::vector<double>& desired,
               std::vector<double>& weights, int bands, float rate) {
    // Band counts from 0 up are accepted here; SetBandCount asks for at least 2.
    if (bands < 0 || bands > CSymmetricFIRKind::kMaxBands) return false;
    const auto count = static_cast<std::size_t>(bands);
    try {
        // The fitting is done on copies that are swapped in only at the end, so an allocation
        // failure part way leaves all three tables unchanged.
        std::vector<double> fitEdges = edges, fitDesired = desired, fitWeights = weights;
        // Edges are touched only when their count is wrong. Resizing keeps the leading entries,
        // then forces the first edge to 0 and the last to rate / 2. Example: one band [100, 900]
        // fitted to 2 bands at 48000 Hz becomes [0, 900, 0, 24000].
        if (fitEdges.size() != 2 * count) {
            fitEdges.resize(2 * count, 0.0);
            if (!fitEdges.empty()) {
                fitEdges.front() = 0.0;
                fitEdges.back() = rate > 0.0f ? rate / 2.0f : 0.0f;
            }
        }
        // Each table is checked on its own, so a table of the right length is left alone even when
        // another one is refitted.
        if (fitWeights.size() != count) fitWeights.resize(count, 1.0);
        if (fitDesired.size() != count) fitDesired.resize(count, 0.0);
        edges.swap(fitEdges);
        desired.swap(fitDesired);
        weights.swap(fitWeights);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The settings file keeps these values as float: one that overflows to an infinity there (1e308)
// or is not a number would save a configuration that no later load can design.
bool FiniteAsFloat(double value) { return std::isfinite(static_cast<float>(value)); }

}  // namespace

// windows gets one entry per label. Entry i is WND_TYPE i, with its name and with whether it uses
// alpha and beta, as WindowTakesAlpha and WindowTakesBeta report.
CSymmetricFIRKind::CSymmetricFIRKind() : windows(std::size(kWindowNames)) {
    name = filters::kinds::KindName(filters::kinds::KN_SYMMETRIC_FIR);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto type = static_cast<WND_TYPE>(i);
        windows[i].name = kWindowNames[i];
        windows[i].usesAlpha = WindowTakesAlpha(type);
        windows[i].usesBeta = WindowTakesBeta(type);
    }
}

CSymmetricFIRKind::~CSymmetricFIRKind() = default;

bool CSymmetricFIRKind::CreateControls(QWidget* parent) { return CreatePanel(parent); }

bool CSymmetricFIRKind::ApplyInput() { return ApplyPanel(); }

bool CSymmetricFIRKind::FilterBlock(const std::vector<float>& in, std::vector<float>& out) {
    std::lock_guard<std::mutex> guard(lock);
    if (!PrepareOutput(in, out)) return false;
    return filter.ClockBlock(in.data(), out.data(), in.size());
}

// Only rescales the band edges in proportion to the rate change. Nothing is redesigned, so the
// design and curves stay those of the old rate until the next synthesis. The edges are left alone
// while no panel has been created.
bool CSymmetricFIRKind::OnSampleRateChanged() {
    // No previous rate is -1; a previous rate of 0 (possible from a file) would turn every edge
    // into inf or NaN.
    if (!controlsCreated || !(previousSampleRate > 0.0f)) return true;
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return false;
    std::lock_guard<std::mutex> guard(lock);
    // Example: going from 44100 to 48000 Hz gives a ratio of about 1.088, so an edge at 1000 Hz
    // becomes about 1088 Hz.
    const float ratio = sampleRate / previousSampleRate;
    for (double& edge : edges) edge *= ratio;
    return true;
}

bool CSymmetricFIRKind::Load(CSettingsStore* store) {
    if (store == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    const char* section = name.c_str();
    bool ok = CFilterKind::Load(store);
    ok = store->ReadInt(section, kTapsKey, &taps) && ok;

    // The band count goes through a local, so an out-of-range value in the file never reaches
    // bands; the kind keeps its previous count and the load reports false.
    int loadedBands = bands;
    ok = store->ReadInt(section, kBandsKey, &loadedBands) && ok;
    if (loadedBands >= 0 && loadedBands <= kMaxBands) {
        bands = loadedBands;
    } else {
        ok = false;
    }

    ok = store->ReadInt(section, kMethodKey, &method) && ok;
    // An unknown method or window falls back to AM_REMEZ or WND_NONE and fails the load, which
    // keeps both indexes within 0 .. methodCount and 0 .. windowCount.
    if (method < 0 || method >= methodCount) {
        method = AM_REMEZ;
        ok = false;
    }
    ok = store->ReadInt(section, kWindowKey, &window) && ok;
    if (window < 0 || window >= windowCount) {
        window = WND_NONE;
        ok = false;
    }
    // Alpha and beta belong to the window just read, so they must be read after it; the other
    // windows keep their values.
    WND_CHOICE& choice = windows[static_cast<std::size_t>(window)];
    ok = store->ReadFloat(section, kAlphaKey, &choice.alpha) && ok;
    ok = store->ReadFloat(section, kBetaKey, &choice.beta) && ok;

    // The tables are read after the band count, so FitTablesLocked can then pad or trim all three
    // to that count.
    ok = LoadTable(*store, section, kEdgeKeys, edges) && ok;
    ok = LoadTable(*store, section, kDesiredKeys, desired) && ok;
    ok = LoadTable(*store, section, kWeightKeys, weights) && ok;
    ok = FitTablesLocked() && ok;
    return ok;
}

bool CSymmetricFIRKind::Save(CSettingsStore* store) {
    if (store == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    const char* section = name.c_str();
    const WND_CHOICE& choice = windows[static_cast<std::size_t>(window)];
    // The tables go out as a load would bring them to the band count, so that saving what was
    // loaded writes the same bytes (a fresh kind has empty tables for its 2 bands).
    bool ok = FitTablesLocked();
    // Every write is attempted even after an earlier failure; the result is true only if all of
    // them succeeded.
    ok = CFilterKind::Save(store) && ok;
    ok = store->WriteInt(section, kTapsKey, taps) && ok;
    ok = store->WriteInt(section, kBandsKey, bands) && ok;
    ok = store->WriteInt(section, kMethodKey, method) && ok;
    ok = store->WriteInt(section, kWindowKey, window) && ok;
    ok = store->WriteFloat(section, kAlphaKey, choice.alpha) && ok;
    ok = store->WriteFloat(section, kBetaKey, choice.beta) && ok;
    ok = SaveTable(*store, section, kEdgeKeys, edges) && ok;
    ok = SaveTable(*store, section, kDesiredKeys, desired) && ok;
    ok = SaveTable(*store, section, kWeightKeys, weights) && ok;
    return ok;
}

bool CSymmetricFIRKind::Synthesize() {
    std::lock_guard<std::mutex> guard(lock);
    return SynthesizeLocked();
}

bool CSymmetricFIRKind::SynthesizeLocked() {
    // Cleared first, so any refusal below leaves the kind not synthesized and FilterBlock refusing
    // blocks.
    synthesized = false;
    if (method < 0 || method >= methodCount || window < 0 || window >= windowCount) return false;
    // InitFilter gets raw table pointers together with the band count, so the sizes must agree
    // before it reads them.
    if (!TablesFitBands()) return false;
    if (!filter.InitFilter(static_cast<APPROXIMATION_METHOD>(method), taps,
                           static_cast<double>(sampleRate), bands, edges.data(), desired.data(),
                           weights.data())) {
        return false;
    }
    // The window is applied after the approximation, using the alpha and beta stored for the
    // selected window.
    const WND_CHOICE& choice = windows[static_cast<std::size_t>(window)];
    WND_PARAMS params;
    params.Alpha = static_cast<double>(choice.alpha);
    params.Beta = static_cast<double>(choice.beta);
    if (!filter.AddWindow(static_cast<WND_TYPE>(window), params)) return false;
    if (!PrepareCurves()) return false;
    for (int i = 0; i < kCurvePoints; ++i) {
        const float f = CurveFrequency(i);
        double magnitude = 0.0;
        double phase = 0.0;
        filter.GetMagnitudeAndPhaseResponse(f, magnitude, phase);
        magnitudeCurve[static_cast<std::size_t>(i)] = static_cast<float>(magnitude);
        phaseCurve[static_cast<std::size_t>(i)] = static_cast<float>(phase);
    }
    synthesized = true;
    return true;
}

bool CSymmetricFIRKind::SetParamsAndSynthesize(float newRate, int newTaps, int newMethod,
                                               int newWindow, double alpha, double beta,
                                               int newBands, std::vector<FIR_BAND> bandData) {
    // Every check runs before the lock is taken, so a refusal leaves the parameters, tables and
    // design as they were.
    if (newMethod < 0 || newMethod >= methodCount) return false;
    if (newWindow < 0 || newWindow >= windowCount) return false;
    if (newBands < 0 || newBands > kMaxBands) return false;
    if (bandData.size() > static_cast<std::size_t>(kMaxBands)) return false;
    if (!FiniteAsFloat(newRate) || !FiniteAsFloat(alpha) || !FiniteAsFloat(beta)) return false;
    for (const FIR_BAND& band : bandData) {
        if (!FiniteAsFloat(band.lowerEdge) || !FiniteAsFloat(band.upperEdge) || !FiniteAsFloat(band.desired) ||
            !FiniteAsFloat(band.weight))
            return false;
    }

    // The tables are built outside the lock. Reserving up front keeps the push_back calls below
    // from reallocating, so bad_alloc can only arise here.
    std::vector<double> newEdges, newDesired, newWeights;
    try {
        newEdges.reserve(2 * bandData.size());
        newDesired.reserve(bandData.size());
        newWeights.reserve(bandData.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (const FIR_BAND& band : bandData) {
        newEdges.push_back(band.lowerEdge);
        newEdges.push_back(band.upperEdge);
        newDesired.push_back(band.desired);
        newWeights.push_back(band.weight);
    }

    // bandData may hold fewer or more bands than newBands; FitTables pads or trims it to newBands
    // with the same edge rule a load uses.
    if (!FitTables(newEdges, newDesired, newWeights, newBands, newRate)) return false;

    // Under the lock the new values are committed before designing; if the design then fails, they
    // stay stored and the kind is left not synthesized.
    std::lock_guard<std::mutex> guard(lock);
    sampleRate = newRate;
    bands = newBands;
    edges.swap(newEdges);
    desired.swap(newDesired);
    weights.swap(newWeights);
    taps = newTaps;
    method = newMethod;
    window = newWindow;
    // Alpha and beta go into the chosen window's entry only; the other windows keep their own.
    WND_CHOICE& choice = windows[static_cast<std::size_t>(newWindow)];
    choice.alpha = static_cast<float>(alpha);
    choice.beta = static_cast<float>(beta);
    return SynthesizeLocked();
}

bool CSymmetricFIRKind::FitTablesToBands() {
    std::lock_guard<std::mutex> guard(lock);
    return FitTablesLocked();
}

bool CSymmetricFIRKind::FitTablesLocked() {
    return FitTables(edges, desired, weights, bands, sampleRate);
}

bool CSymmetricFIRKind::TablesFitBands() const {
    // bands >= 0 is tested first, so a negative count never reaches the size comparisons through
    // its unsigned cast.
    const auto count = static_cast<std::size_t>(bands);
    return bands >= 0 && edges.size() == 2 * count && desired.size() == count &&
           weights.size() == count;
}

// These getters take no lock. GetAlpha and GetBeta read the entry of the selected window, and the
// vector getters return references to the kind's own members.
int CSymmetricFIRKind::GetTaps() const { return taps; }
int CSymmetricFIRKind::GetBands() const { return bands; }
int CSymmetricFIRKind::GetMethod() const { return method; }
int CSymmetricFIRKind::GetWindow() const { return window; }
float CSymmetricFIRKind::GetAlpha() const { return windows[static_cast<std::size_t>(window)].alpha; }
float CSymmetricFIRKind::GetBeta() const { return windows[static_cast<std::size_t>(window)].beta; }
const std::vector<WND_CHOICE>& CSymmetricFIRKind::GetWindows() const { return windows; }
const std::vector<double>& CSymmetricFIRKind::GetEdges() const { return edges; }
const std::vector<double>& CSymmetricFIRKind::GetDesired() const { return desired; }
const std::vector<double>& CSymmetricFIRKind::GetWeights() const { return weights; }
const CSymmetricFIRFilter& CSymmetricFIRKind::GetFilter() const { return filter; }

CSymmetricFIRKind::PanelValues CSymmetricFIRKind::PanelSnapshot() const {
    std::lock_guard<std::mutex> guard(lock);
    PanelValues values;
    try {
        values = PanelValues{sampleRate, taps, bands, method, window, windows, edges, desired, weights};
    } catch (const std::bad_alloc&) {
        values.rate = sampleRate;
    }
    return values;
}

// Selecting a method or window only records it and bumps the revision; the current design stays
// until the next synthesis or panel apply.
bool CSymmetricFIRKind::SelectMethod(int newMethod) {
    std::lock_guard<std::mutex> guard(lock);
    if (newMethod < 0 || newMethod >= methodCount) return false;
    method = newMethod;
    BumpRevision();
    return true;
}

bool CSymmetricFIRKind::SelectWindow(int newWindow) {
    std::lock_guard<std::mutex> guard(lock);
    if (newWindow < 0 || newWindow >= windowCount) return false;
    window = newWindow;
    BumpRevision();
    return true;
}

bool CSymmetricFIRKind::SetBandCount(int newBands) {
    // The panel needs at least 2 bands. Fitting works on copies, so a failure leaves the count and
    // tables unchanged. Example: going from 2 to 3 bands at 48000 Hz turns edges [e0, e1, e2, e3]
    // into [0, e1, e2, e3, 0, 24000].
    if (newBands < 2 || newBands > kMaxBands) return false;
    std::lock_guard<std::mutex> guard(lock);
    std::vector<double> newEdges = edges, newDesired = desired, newWeights = weights;
    if (!FitTables(newEdges, newDesired, newWeights, newBands, sampleRate)) return false;
    bands = newBands;
    edges.swap(newEdges);
    desired.swap(newDesired);
    weights.swap(newWeights);
    BumpRevision();
    return true;
}

bool CSymmetricFIRKind::ApplyPanelInput(const PanelInput& input) {
    // Taps must be positive and alpha and beta finite before any design is tried.
    if (input.taps <= 0 || !std::isfinite(input.alpha) || !std::isfinite(input.beta)) return false;
    // The rate or the band count may change on the host's thread meanwhile: the trial is made
    // with what the commit will see, or made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        float rate = 0.0f;
        int count = 0, designMethod = 0, designWindow = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            rate = sampleRate;
            count = bands;
            designMethod = method;
            designWindow = window;
        }
        const auto n = static_cast<std::size_t>(count);
        // The input must have exactly the sizes the current band count asks for; a mismatch is
        // refused outright rather than fitted.
        if (count < 0 || input.edges.size() != 2 * n || input.desired.size() != n || input.weights.size() != n)
            return false;
        // Method and window come from the kind rather than the input, so the trial matches what
        // SelectMethod and SelectWindow last set.
        CSymmetricFIRFilter trial;
        if (!trial.InitFilter(static_cast<APPROXIMATION_METHOD>(designMethod), input.taps,
                              static_cast<double>(rate), count, input.edges.data(), input.desired.data(),
                              input.weights.data()))
            return false;
        WND_PARAMS params;
        params.Alpha = static_cast<double>(input.alpha);
        params.Beta = static_cast<double>(input.beta);
        if (!trial.AddWindow(static_cast<WND_TYPE>(designWindow), params)) return false;
        // The curves are also sampled from the trial outside the lock, so the commit below only
        // has to swap buffers.
        std::vector<float> magnitude, phase;
        try {
            magnitude.resize(kCurvePoints);
            phase.resize(kCurvePoints);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int i = 0; i < kCurvePoints; ++i) {
            double m = 0.0, p = 0.0;
            trial.GetMagnitudeAndPhaseResponse(CurveFrequency(i), m, p);
            magnitude[static_cast<std::size_t>(i)] = static_cast<float>(m);
            phase[static_cast<std::size_t>(i)] = static_cast<float>(p);
        }
        std::lock_guard<std::mutex> guard(lock);
        // If any of the four values changed since the snapshot, the trial no longer matches; the
        // loop designs again and gives up after three attempts.
        if (sampleRate != rate || bands != count || method != designMethod || window != designWindow) continue;
        std::vector<double> newEdges, newDesired, newWeights;
        // The copies are made before anything is changed, so running out of memory here still
        // leaves the previous design intact.
        try {
            newEdges = input.edges;
            newDesired = input.desired;
            newWeights = input.weights;
        } catch (const std::bad_alloc&) {
            return false;
        }
        // The trial filter, tables and curves replace the current ones together, and the curve
        // span is set to 0 .. rate / 2 Hz, as PrepareCurves sets it.
        filter = trial;
        taps = input.taps;
        // window equals designWindow, as checked above, so alpha and beta land on the window the
        // trial used.
        windows[static_cast<std::size_t>(window)].alpha = input.alpha;
        windows[static_cast<std::size_t>(window)].beta = input.beta;
        edges.swap(newEdges);
        desired.swap(newDesired);
        weights.swap(newWeights);
        magnitudeCurve.swap(magnitude);
        phaseCurve.swap(phase);
        magnitudeFrom = phaseFrom = 0.0f;
        magnitudeTo = phaseTo = sampleRate / 2.0f;
        synthesized = true;
        BumpRevision();
        return true;
    }
    return false;
}
