// The three filter kinds of one filter manager, the current index and the common sample rate.
// No lock of its own: the filter manager serialises every call.
#pragma once

#include <memory>
#include <vector>

#include "platform/export.h"

class CFilterKind;
class CSettingsStore;
class QWidget;

class FILTERS_EXPORT CFilterSet {
public:
    // The kinds' indexes, which are also the kind numbers IFilter::SetIIRFilter takes.
    static constexpr int kButterworth = 0;
    static constexpr int kChebyshev = 1;
    static constexpr int kSymmetricFir = 2;
    static constexpr int kKindCount = 3;
    // The set's own INI section and its keys.
    static constexpr const char* kSection = "Диспетчер фильтров";
    static constexpr const char* kCurrentKey = "Текущий фильтр";
    // Spelt differently from the kinds' own rate key on purpose: the file format has it so.
    static constexpr const char* kRateKey = "Частота дискритизации";

    CFilterSet();  // kinds with type ids 0, 1 and 3; index 0; rate -1
    CFilterSet(const CFilterSet&) = delete;
    CFilterSet& operator=(const CFilterSet&) = delete;
    virtual ~CFilterSet();

    // Loads every kind, then "Текущий фильтр" and "Частота дискритизации" of "Диспетчер фильтров",
    // then synthesizes the current kind. A stored index outside 0 .. 2 gives false and keeps the
    // current index.
    virtual bool Load(CSettingsStore* store);
    virtual bool Save(CSettingsStore* store);

    // Rate not above 0 or not finite: false, nothing changes. The same rate again: true, kinds
    // not told. Otherwise every kind gets SetSampleRate then OnSampleRateChanged.
    bool SetSampleRate(float rate);
    float GetSampleRate() const;

    CFilterKind* KindAt(int index) const;  // null outside 0 .. 2
    CFilterKind* CurrentKind() const;
    int GetCurrentIndex() const;
    void SetCurrentIndex(int index);      // ignored outside 0 .. 2

    // The settings dialog over this set: 1 (OK, the selected kind made current), 2 (cancelled),
    // -1 (not shown: no windows layer or no display).
    int RunDialog(QWidget* parent);
    void ForgetAllControls();

private:
    std::vector<std::unique_ptr<CFilterKind>> m_kinds;
    int m_currentIndex = 0;
    float m_sampleRate = -1.0f;
};
