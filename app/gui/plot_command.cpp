// filters-gui plot: the magnitude (linear or dB), phase or group delay of a FIR design, of an IIR
// low-pass or of a settings file's current filter, or the spectrum of a text signal, as a PNG or
// SVG picture (no display needed) or in the response plot window.
#include <QApplication>
#include <QFile>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/arguments.h"
#include "app/design_options.h"
#include "app/gui/gui_commands.h"
#include "app/gui/screenshot.h"
#include "app/host_limits.h"
#include "app/iir_options.h"
#include "app/response_curves.h"
#include "app/sample_file.h"
#include "app/settings_file.h"
#include "manager/filter_set.h"
#include "platform/number_text.h"
#include "ui/plot_dlg.h"
#include "ui/plot_painter.h"
#include "ui/plot_widget.h"
#include "ui/window_runner.h"

namespace filters::gui {
namespace {

using app::Arguments;
using app::Fail;
using app::kExitOk;
using app::kExitRejected;
using app::kExitUsage;
using app::OptionReader;
using app::Response;
using app::ResponseCurve;

constexpr const char* kUsage =
    "usage: filters-gui plot SOURCE [--response magnitude|db|phase|delay] [OUTPUT]\n"
    "  SOURCE, one of:\n"
    "    the design options of \"filters design\" (--method M --taps N --rate FS --bands LIST\n"
    "      --desired LIST [--weights LIST] [--type T] [--window NAME --alpha A --beta B]; see\n"
    "      filters design --help) [--points N] (2 .. 1000000 points over 0 .. FS/2, 1000 by default)\n"
    "    --kind butterworth|chebyshev --rate FS --cutoff FC --order N (--attenuation DB | --ripple DB)\n"
    "    --settings FILE: the current filter of a settings file (the file is not changed)\n"
    "    --signal FILE|- --rate FS: the amplitude spectrum of samples (magnitude or db only)\n"
    "  --response: magnitude (linear, the default), db (values under -150 dB drawn at -150),\n"
    "    phase (radians) or delay (group delay, milliseconds)\n"
    "  OUTPUT:\n"
    "    --out FILE [--size WxH]: a PNG picture, or SVG for a name ending in .svg (640x400)\n"
    "    none: shows the plot window until it is closed ([--client-size WxH]; with --screenshot\n"
    "      FILE it is grabbed once shown, then closed)";
// The short reminder that UsageError appends to every refusal of the command line; the full kUsage
// is printed only for --help.
constexpr const char* kUsageLine =
    "usage: filters-gui plot SOURCE [--response R] [--out FILE] (filters-gui plot --help)";

// kMaxPoints bounds --points for a design's response, and kMaxSide bounds each side of --size and
// --client-size in ParseSize and in their error messages.
constexpr long long kMaxPoints = 1000000;
constexpr int kMaxSide = 16384;

// Every command-line refusal of this command goes through here, so each one ends with kUsageLine
// and returns the usage exit code.
int UsageError(const std::string& message) { return app::UsageError(message, kUsageLine); }

struct ResponseName {
    const char* name;
    Response response;
    const char* unit;   // of the values
    const char* title;  // of the window
};

// The first entry, magnitude, is the default that PlotRequest points at. Run matches --response
// against name exactly. unit labels the value axis of the picture or window, and title names the
// window.
const ResponseName kResponses[] = {
    {"magnitude", Response::kMagnitude, "", "АЧХ"},
    {"db", Response::kDecibels, "дБ", "АЧХ"},
    {"phase", Response::kPhase, "рад", "ФЧХ"},
    {"delay", Response::kGroupDelay, "мс", "ГВЗ"},
};

// "640x400" with both sides in 1 .. kMaxSide.
std::optional<QSize> ParseSize(const std::string& text) {
    // The text is split at the first 'x': "640x400" gives width text "640" and height text "400".
    // A text with no 'x' is refused before any number is read.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = text::ParseInt(std::string_view(text).substr(0, x));
    const auto height = text::ParseInt(std::string_view(text).substr(x + 1));
    // Both sides must lie in 1 .. kMaxSide, so "0x400" and "20000x10" are both refused.
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) return std::nullopt;
    return QSize(static_cast<int>(*width), static_cast<int>(*height));
}

// What the command is asked to draw, and how.
struct PlotRequest {
    const ResponseName* response = &kResponses[0];
    ResponseCurve curve;
    QString title;
    // Whether this is set decides the output: a picture through WritePicture, otherwise the window
    // through ShowWindow.
    std::optional<std::string> out;
    // Used only with --out; clientSize is used only for the window, and when it is unset the
    // dialog keeps its own size.
    QSize pictureSize{640, 400};
    std::optional<QSize> clientSize;
};

// The curve of the source the options name; an exit code other than kExitOk when refused.
int BuildCurve(Arguments& args, PlotRequest& request) {
    const Response response = request.response->response;
    // Each Has counts as 0 or 1, so the sum is the number of sources given; both none and two or
    // more are refused.
    const int sources = args.Has("method") + args.Has("kind") + args.Has("settings") + args.Has("signal");
    if (sources != 1) return UsageError("give exactly one of --method, --kind, --settings and --signal");

    if (args.Has("method")) {
        OptionReader options(args);
        // --points is optional, 2 .. kMaxPoints, and 1000 when absent; that range fits the int
        // cast below.
        const auto points = options.Int("points", 2, kMaxPoints);
        if (options.Failed()) return options.Code();
        CSymmetricFIRFilter filter;
        double rate = 0.0;
        // A refused design returns its own exit code unchanged; rate comes back from the design
        // options and sets the frequency axis.
        if (const int code = app::DesignFromOptions(args, filter, rate, kUsageLine); code != kExitOk) return code;
        if (!app::FirResponse(filter, rate, response, static_cast<int>(points.value_or(1000)), request.curve))
            return Fail(kExitRejected, "the response of this design could not be computed");
        return kExitOk;
    }
    if (args.Has("kind")) {
        app::IirDesign design;
        if (const int code = app::ReadIirOptions(args, design, kUsageLine); code != kExitOk) return code;
        CFilterSet set;
        // DesignIir returns an empty text on success and the reason otherwise. The designed filter
        // is then the set's current kind, and a null current kind is refused as not computable.
        if (const std::string problem = app::DesignIir(set, design); !problem.empty())
            return Fail(kExitRejected, problem);
        if (set.CurrentKind() == nullptr || !app::KindResponse(*set.CurrentKind(), response, request.curve))
            return Fail(kExitRejected, "the response of this filter could not be computed");
        return kExitOk;
    }
    if (args.Has("settings")) {
        // Take cannot come back empty here because Has was true. Any option still unused after
        // that is refused, since a settings source takes no other options.
        const std::string path = *args.Take("settings");
        if (!args.Unused().empty()) return UsageError("option " + app::Shown(args.Unused()[0]) + " does not apply to --settings");
        CFilterSet set;
        const app::SettingsCheck check = app::LoadSettingsFile(path, set);
        // Only a loadable file goes on; for any other state the check's own problem text is the
        // message.
        if (check.state != app::SettingsState::kLoadable) return Fail(kExitRejected, check.problem);
        const CFilterKind* kind = set.CurrentKind();
        if (kind == nullptr || !app::KindResponse(*kind, response, request.curve))
            return Fail(kExitRejected, "the current filter of " + app::Shown(path) + " is not designed");
        return kExitOk;
    }
    // Reached only when --signal is the one source.
    const std::string path = *args.Take("signal");
    OptionReader options(args);
    const auto rate = options.Positive("rate", app::kMaxRate, " Hz");
    if (options.Failed()) return options.Code();
    if (!rate) return UsageError("--signal needs --rate");
    if (!args.Unused().empty()) return UsageError("option " + app::Shown(args.Unused()[0]) + " does not apply to --signal");
    // This check comes after --rate and the leftover options are checked, so a wrong option is
    // reported before the response kind.
    if (response == Response::kPhase || response == Response::kGroupDelay)
        return UsageError("a spectrum has --response magnitude or db only");
    // The library's spectrum works on a float rate, while SpectrumInputProblem also gets the
    // double so it can check the rate as given.
    const auto rateValue = static_cast<float>(*rate);
    app::Samples samples = app::ReadSampleFile(path);
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    if (const std::string problem = app::SpectrumInputProblem(samples.values.size(), rateValue, *rate); !problem.empty())
        return Fail(kExitRejected, problem);
    std::string error;
    // The samples are moved into the spectrum and not used after this.
    if (!app::SpectrumCurve(std::move(samples.values), rateValue, response, request.curve, error))
        return Fail(kExitRejected, error);
    return kExitOk;
}

// Draws the curve over its from .. to range into the file named by --out at pictureSize. The value
// unit is set first so the axis is labelled.
int WritePicture(const PlotRequest& request) {
    filters::ui::CPlotPainter painter;
    painter.SetValueUnit(QString::fromUtf8(request.response->unit));
    const auto& c = request.curve;
    if (!painter.AddCurve(c.values.data(), c.values.size(), c.from, c.to))
        return Fail(kExitRejected, "the curve could not be drawn");
    // decodeName turns the path from the command line back into a QString in the local file-name
    // encoding.
    if (!painter.WritePicture(QFile::decodeName(request.out->c_str()), request.pictureSize))
        return Fail(kExitRejected, "cannot write the picture " + app::Shown(*request.out));
    return kExitOk;
}

// The plot window, modal here since it is the program's only window; --screenshot grabs and
// closes it.
int ShowWindow(const PlotRequest& request) {
    // Offscreen, nobody could see or close the window; it is shown only when an armed screenshot
    // will grab it and close it, which ends exec.
    if (GuiRunsOffscreen() && !ScreenshotArmed())
        return Fail(kExitRejected, "the plot window could not be shown (no display: set DISPLAY, or use --out)");
    // RunWindowTask reports the lambda's result, so a failed Create or SetCurve leads to the
    // refusal below, not to a window.
    const bool shown = RunWindowTask([&request] {
        CPlotDlg dialog(nullptr, nullptr);
        dialog.SetTitle(request.title);
        if (!dialog.Create()) return false;
        dialog.Plotter()->SetValueUnit(QString::fromUtf8(request.response->unit));
        if (!dialog.SetCurve(request.curve.values, static_cast<float>(request.curve.from),
                             static_cast<float>(request.curve.to)))
            return false;
        if (request.clientSize) dialog.resize(*request.clientSize);
        dialog.exec();  // ends when the window is closed
        return true;
    });
    if (!shown) return Fail(kExitRejected, "the plot window could not be shown");
    return kExitOk;
}

int Run(int argc, char** argv) {
    if (app::PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error());
    if (!args.Positional().empty()) return UsageError("unexpected word " + app::Shown(args.Positional()[0]));

    PlotRequest request;
    // A --response that is given must name one of kResponses; if it is absent the default
    // magnitude stays.
    if (const auto name = args.Take("response")) {
        request.response = nullptr;
        for (const ResponseName& r : kResponses) {
            if (*name == r.name) request.response = &r;
        }
        if (request.response == nullptr)
            return UsageError("--response must be magnitude, db, phase or delay (got " + app::Shown(*name) + ")");
    }
    request.out = args.Take("out");
    // --out draws no window, so an armed screenshot would find nothing to grab; the two are
    // refused together.
    if (request.out && ScreenshotArmed()) return UsageError("give --out or --screenshot, not both");
    if (const auto size = args.Take("size")) {
        // --size goes only with --out and --client-size only with the window, so a size never
        // applies to the wrong output.
        if (!request.out) return UsageError("--size goes with --out");
        const auto parsed = ParseSize(*size);
        if (!parsed) return UsageError("--size must be WxH, each 1 to " + text::FormatInt(kMaxSide));
        request.pictureSize = *parsed;
    }
    if (const auto size = args.Take("client-size")) {
        if (request.out) return UsageError("--client-size goes with the window, not with --out");
        request.clientSize = ParseSize(*size);
        if (!request.clientSize) return UsageError("--client-size must be WxH, each 1 to " + text::FormatInt(kMaxSide));
    }
    // A signal source always takes the spectrum title, whatever --response is; the other sources
    // take the response's title.
    request.title = QString::fromUtf8(args.Has("signal") ? "Спектр" : request.response->title);

    // The curve is built only after every output option has passed, so a bad output option is
    // refused before any design work.
    if (const int code = BuildCurve(args, request); code != kExitOk) return code;
    return request.out ? WritePicture(request) : ShowWindow(request);
}

}  // namespace
}  // namespace filters::gui

// Running out of memory on a large input (many points, a long signal, a big picture) becomes exit
// code 2 with a message; other exceptions are not caught here.
int RunPlotCommand(int argc, char** argv) {
    try {
        return filters::gui::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return filters::app::Fail(filters::app::kExitRejected, "not enough memory for this input");
    }
}
