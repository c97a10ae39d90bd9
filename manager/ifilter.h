// IFilter: the configurable filter a host obtains from CFilterFactory::NewFilter.
//
// A host may filter on one thread while it configures from another: every operation that reads
// or changes the current filter kind or its design, and every block filtered, is serialised by
// the filter's own lock. Release it only with CFilterFactory::DestroyFilter.
#pragma once

#include <string>
#include <vector>

#include "kinds/fir_band.h"
#include "platform/export.h"

class QWidget;

class FILTERS_EXPORT IFilter {
public:
    // kind: 0 Butterworth (fourth = attenuation at the cut-off, dB), 1 Chebyshev (fourth =
    // pass-band ripple, dB), 2 the symmetric FIR kind (only made current). Rates and the cut-off
    // in Hz; order 0 to 64, and lower where float sections cannot carry it (low cut-offs). A
    // refused parameter gives false; the chosen kind is current anyway with its previous
    // design. A kind outside 0 .. 2 gives false and changes nothing.
    virtual bool SetIIRFilter(float rate, float cutoff, int order, float fourth, int kind) = 0;
    // Makes the symmetric FIR kind current and designs it by Remez exchange from the bands
    // (edges in Hz, at most 4096 bands). window: 0 .. 12 as WND_TYPE.
    virtual bool SetFIRFilter(float rate, int taps, int window, double alpha, double beta,
                              int bands, std::vector<FIR_BAND> bandData) = 0;
    // Rate in Hz, above 0; every kind adapts to it.
    virtual bool SetSampleRate(float rate) = 0;
    virtual float GetSampleRate() = 0;  // -1 while no rate has been set
    // The settings dialog, run on the application's GUI thread (see RunWindowTask) while this
    // filter goes on filtering; true when the user confirmed (the selected kind is then current).
    // False when cancelled, when no window can be shown, or while this filter's dialog is open
    // already. Syntheses done in the dialog stay even when it is cancelled. Do not destroy the
    // filter while its dialog is open.
    virtual bool ShowSettingsDialog(QWidget* parent) = 0;
    // The whole configuration in one INI file (Windows-1251); whatever a save writes, a load
    // reads back the same, and saving it again writes the same bytes. A failed load leaves the
    // current kind as it was. A save replaces the file once, crash-safely: the file holds either the old
    // configuration or the new one, and a save that could not reach the disk gives false.
    virtual bool LoadSettings(std::string path) = 0;
    virtual bool SaveSettings(std::string path) = 0;
    // One output per input through the current kind, its state carrying over between blocks.
    // False, output untouched, while no kind is current or the current one is not designed, and
    // for a block holding a NaN or an infinity (the filter's state is then unchanged too).
    virtual bool Filter(const std::vector<float>& in, std::vector<float>& out) = 0;

protected:
    ~IFilter() = default;  // not deleted through the interface: use DestroyFilter
};
