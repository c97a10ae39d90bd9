// filters-gui plot: the magnitude (linear or dB), phase or group delay of a FIR design, of an IIR
// low-pass or of a settings file's current filter, or the spectrum of a text signal, as a PNG or
// SVG picture (no display needed) or in the response plot window.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/arguments.h"
#include "app/fir_design_options.h"
#include "app/gui/gui_commands.h"
#include "app/response_curves.h"
#include "app/iir_options.h"
#include "app/sample_text.h"
#include "app/settings_file.h"
#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "manager/filter_set.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "ui/plot_dlg.h"
#include "ui/plot_painter.h"
#include "ui/plot_widget.h"
#include "ui/window_runner.h"

namespace filters::gui {
namespace {

using namespace filters::ui;  // the window runner
using app::Arguments;
using app::Response;
using app::ResponseCurve;
using app::Fail;
using app::kExitOk;
using app::kExitRejected;
using app::kExitUsage;

constexpr const char* kUsage =
    "usage: filters-gui plot SOURCE [--response magnitude|db|phase|delay] [OUTPUT]\n"
    "  SOURCE, one of:\n"
    "    the design options of \"filters design\" (--method M --taps N --rate FS --bands LIST\n"
    "      --desired LIST [--weights LIST] [--type T] [--window NAME --alpha A --beta B])\n"
    "      [--points N] (2 .. 1000000 points over 0 .. FS/2, 1000 by default)\n"
    "    --kind butterworth|chebyshev --rate FS --cutoff FC --order N (--attenuation DB | --ripple DB)\n"
    "    --settings FILE: the current filter of a settings file (the file is not changed)\n"
    "    --signal FILE|- --rate FS: the amplitude spectrum of samples (magnitude or db only)\n"
    "  --response: magnitude (linear, the default), db (values under -150 dB drawn at -150),\n"
    "    phase (radians) or delay (group delay, milliseconds)\n"
    "  OUTPUT:\n"
    "    --out FILE [--size WxH]: a PNG picture, or SVG for a name ending in .svg (640x400)\n"
    "    --screenshot FILE [--client-size WxH]: shows the plot window, saves it as PNG, closes\n"
    "    none: shows the plot window until it is closed";

constexpr int kMaxPoints = 1000000;
constexpr int kMaxSide = 16384;

int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "usage: filters-gui plot SOURCE [--response R] [--out FILE] (filters-gui plot --help)\n");
    return kExitUsage;
}

struct ResponseName {
    const char* name;
    Response response;
    const char* unit;   // of the values
    const char* title;  // of the window
};

const ResponseName kResponses[] = {
    {"magnitude", Response::kMagnitude, "", "АЧХ"},
    {"db", Response::kDecibels, "дБ", "АЧХ"},
    {"phase", Response::kPhase, "рад", "ФЧХ"},
    {"delay", Response::kGroupDelay, "мс", "ГВЗ"},
};

// "640x400" with both sides in 1 .. kMaxSide.
std::optional<QSize> ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = text::ParseInt(std::string_view(text).substr(0, x));
    const auto height = text::ParseInt(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) return std::nullopt;
    return QSize(static_cast<int>(*width), static_cast<int>(*height));
}

// What the command is asked to draw, and how.
struct PlotRequest {
    const ResponseName* response = &kResponses[0];
    ResponseCurve curve;
    QString title;
    std::optional<std::string> out;
    std::optional<std::string> screenshot;
    QSize pictureSize{640, 400};
    std::optional<QSize> clientSize;
};

// The curve of the source the options name; an exit code other than kExitOk when refused.
int BuildCurve(Arguments& args, PlotRequest& request) {
    const Response response = request.response->response;
    const int sources = args.Has("method") + args.Has("kind") + args.Has("settings") + args.Has("signal");
    if (sources != 1) return UsageError("give exactly one of --method, --kind, --settings and --signal");

    if (args.Has("method")) {
        bool failed = false;
        const auto points = app::TakeInt(args, "points", failed);
        if (failed) return UsageError("");
        if (points && (*points < 2 || *points > kMaxPoints))
            return UsageError("--points must be 2 to " + text::FormatInt(kMaxPoints));
        app::FirDesignOptions options;
        std::string error;
        if (!app::TakeFirDesignOptions(args, options, error)) return UsageError(error);
        CSymmetricFIRFilter filter;
        if (!app::DesignFir(options, filter, error)) return Fail(kExitRejected, error);
        if (!app::FirResponse(filter, options.layout.rate, response, static_cast<int>(points.value_or(1000)), request.curve))
            return Fail(kExitRejected, "the response of this design could not be computed");
        return kExitOk;
    }
    if (args.Has("kind")) {
        app::IirDesignOptions options;
        std::string error;
        if (!app::TakeIirDesignOptions(args, options, error)) return UsageError(error);
        if (const std::string problem = app::CheckIirDesign(options); !problem.empty())
            return Fail(kExitRejected, problem);
        std::unique_ptr<CFilterKind> kind;
        bool designed = false;
        const auto rate = static_cast<float>(options.rate), cutoff = static_cast<float>(options.cutoff);
        const auto order = static_cast<int>(options.order);
        const auto level = static_cast<float>(options.level);
        if (options.kind == CFilterSet::kButterworth) {
            auto butterworth = std::make_unique<CButterworthFilter>();
            designed = butterworth->SetParamsAndSynthesize(rate, cutoff, order, level);
            kind = std::move(butterworth);
        } else {
            auto chebyshev = std::make_unique<CChebyshevFilter>();
            designed = chebyshev->SetParamsAndSynthesize(rate, cutoff, order, level);
            kind = std::move(chebyshev);
        }
        if (!designed || !app::KindResponse(*kind, response, request.curve))
            return Fail(kExitRejected, "the filter could not be designed from these parameters");
        return kExitOk;
    }
    if (args.Has("settings")) {
        const std::string path = *args.Take("settings");
        if (!args.Unused().empty()) return UsageError("option " + args.Unused()[0] + " does not apply to --settings");
        CFilterSet set;
        bool complete = false;
        std::string error;
        if (!app::LoadFilterSet(path, set, complete, error)) return Fail(kExitRejected, error);
        const CFilterKind* kind = set.CurrentKind();
        if (kind == nullptr || !app::KindResponse(*kind, response, request.curve))
            return Fail(kExitRejected, "the current filter of \"" + path + "\" is not designed");
        return kExitOk;
    }
    const std::string path = *args.Take("signal");
    bool failed = false;
    const auto rate = app::TakeDouble(args, "rate", failed);
    if (failed) return UsageError("");
    if (!rate) return UsageError("--signal needs --rate");
    if (!args.Unused().empty()) return UsageError("option " + args.Unused()[0] + " does not apply to --signal");
    if (response == Response::kPhase || response == Response::kGroupDelay)
        return UsageError("a spectrum has --response magnitude or db only");
    const auto rateValue = static_cast<float>(*rate);
    if (!(rateValue > 0.0f) || !std::isfinite(rateValue))
        return Fail(kExitRejected, "--rate must be a positive number of Hz (got " + text::FormatGeneral(*rate, 9) + ")");
    app::Samples samples = app::ReadSamplesFrom(path);
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    std::string error;
    if (!app::SpectrumCurve(std::move(samples.values), rateValue, response, request.curve, error))
        return Fail(kExitRejected, error);
    return kExitOk;
}

// Our own application on the offscreen platform when the process has none: pictures need fonts,
// never a display.
class PictureApplication {
public:
    PictureApplication() {
        if (QCoreApplication::instance() != nullptr) return;
        m_locale = std::setlocale(LC_ALL, nullptr);
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    ~PictureApplication() {
        if (!m_app) return;
        m_app.reset();
        std::setlocale(LC_ALL, m_locale.c_str());
    }

private:
    char m_name[12] = "filters-gui";
    char m_platformOption[10] = "-platform";
    char m_platform[10] = "offscreen";
    char* m_argv[4] = {m_name, m_platformOption, m_platform, nullptr};
    int m_argc = 3;
    std::string m_locale;
    std::unique_ptr<QGuiApplication> m_app;
};

int WritePicture(const PlotRequest& request) {
    const PictureApplication application;
    filters::ui::CPlotPainter painter;
    painter.SetValueUnit(QString::fromUtf8(request.response->unit));
    const auto& c = request.curve;
    if (!painter.AddCurve(c.values.data(), c.values.size(), c.from, c.to))
        return Fail(kExitRejected, "the curve could not be drawn");
    if (!painter.WritePicture(QFile::decodeName(request.out->c_str()), request.pictureSize))
        return Fail(kExitRejected, "cannot write the picture \"" + *request.out + "\"");
    return kExitOk;
}

// The window as shown, to PNG, in one piece.
bool SaveWindowPicture(QWidget& window, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !window.grab().toImage().save(&buffer, "PNG")) return false;
    return files::ReplaceFileContents(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Lets the window reach the screen (or the offscreen platform) and paint.
void WaitUntilShown(QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000 && !(window.windowHandle() != nullptr && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

int ShowWindow(const PlotRequest& request) {
    bool saved = true;
    const bool shown = RunWindowTask([&request, &saved] {
        CPlotDlg dialog(nullptr, nullptr);
        dialog.SetTitle(request.title);
        if (!dialog.Create()) return false;
        dialog.Plotter()->SetValueUnit(QString::fromUtf8(request.response->unit));
        if (!dialog.SetCurve(request.curve.values, static_cast<float>(request.curve.from),
                             static_cast<float>(request.curve.to)))
            return false;
        if (request.clientSize) dialog.resize(*request.clientSize);
        if (!request.screenshot) {
            dialog.exec();  // ends when the window is closed
            return true;
        }
        dialog.show();
        WaitUntilShown(dialog);
        saved = SaveWindowPicture(dialog, *request.screenshot);
        dialog.hide();
        return true;
    });
    if (!shown)
        return Fail(kExitRejected, "the plot window could not be shown (no display: set DISPLAY, or use --out)");
    if (!saved) return Fail(kExitRejected, "cannot write the picture \"" + *request.screenshot + "\"");
    return kExitOk;
}

int Run(int argc, char** argv) {
    if (app::PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error());
    if (!args.Positional().empty()) return UsageError("unexpected word \"" + args.Positional()[0] + "\"");

    PlotRequest request;
    if (const auto name = args.Take("response")) {
        request.response = nullptr;
        for (const ResponseName& r : kResponses) {
            if (*name == r.name) request.response = &r;
        }
        if (request.response == nullptr) return UsageError("unknown response \"" + *name + "\"");
    }
    request.out = args.Take("out");
    request.screenshot = args.Take("screenshot");
    if (request.out && request.screenshot) return UsageError("give --out or --screenshot, not both");
    if (const auto size = args.Take("size")) {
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
    request.title = QString::fromUtf8(args.Has("signal") ? "Спектр" : request.response->title);

    if (const int code = BuildCurve(args, request); code != kExitOk) return code;
    return request.out ? WritePicture(request) : ShowWindow(request);
}

}  // namespace
}  // namespace filters::gui

int RunPlotCommand(int argc, char** argv) {
    try {
        return filters::gui::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return filters::app::Fail(filters::app::kExitRejected, "not enough memory for this input");
    }
}
