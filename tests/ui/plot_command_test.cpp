// filters-gui plot as a person runs it: pictures of every source and response, the window's
// screenshot, refusals with their exit codes, and no display at all.
#include <QTest>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cmath>

#include "support/ui_test_environment.h"
#include "plot_picture.h"

using filters::testing::CurvePixels;

namespace {

// Arguments for a designed filter that rows extend with --response, --window, --points or --out.
// The band edges "0 100 150 500" and the gains "1 0" are each one argument holding several
// numbers.
const QStringList kDesign{"--method", "remez", "--taps", "31", "--rate", "1000", "--bands", "0 100 150 500", "--desired", "1 0"};
// Arguments for a Butterworth low-pass with a 50 Hz cut-off at a 1000 Hz rate, reused by the
// screenshot and refusal rows.
const QStringList kButterworth{"--kind", "butterworth", "--rate", "1000", "--cutoff", "50", "--order", "4", "--attenuation", "3"};

// code stays -1 and errors stays empty when the process did not finish normally, so any QCOMPARE
// with a real exit code fails.
struct Run {
    int code = -1;
    QString errors;
};

// The environment a person without any display has: no X, no Wayland, no platform chosen.
QProcessEnvironment WithoutDisplay() {
    // Starting from the system environment keeps every other variable. Removing only these three
    // leaves the program to pick its own platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
    return environment;
}

// Plot starts the FILTERS_GUI executable with "plot" put before the given arguments, in an
// environment without any display unless another is passed. A default argument is evaluated anew
// on each call, so each run reads the current system environment.
Run Plot(const QStringList& arguments, const QProcessEnvironment& environment = WithoutDisplay()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FILTERS_GUI), QStringList{QStringLiteral("plot")} + arguments);
    Run run;
    // A run longer than 60 seconds, or one that crashed, returns the unfilled Run. Standard output
    // is never read here; only standard error is kept for the messages.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.code = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// filters-gui --screenshot puts the window's title in a bar of this height above the window.
constexpr int kTitleBarHeight = 22;

// The SHA-256 of the file's bytes, or an empty array when the file cannot be opened.
QByteArray Digest(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

}  // namespace

// Each slot starts the program as a separate process. Each _data slot supplies the rows that
// QtTest feeds to the slot of the same name without the suffix.
class PlotCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Every source and response gives a picture with a curve, without any display.
    void PicturesOfEverySource_data() {
        // Each row is a complete source with its options; the test slot adds only --out.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("design magnitude") << kDesign;
        QTest::newRow("design dB") << kDesign + QStringList{"--response", "db"};
        QTest::newRow("design phase") << kDesign + QStringList{"--response", "phase"};
        QTest::newRow("design delay") << kDesign + QStringList{"--response", "delay", "--points", "300"};
        QTest::newRow("windowed design") << kDesign + QStringList{"--window", "kaiser", "--beta", "1.2"};
        QTest::newRow("butterworth dB") << kButterworth + QStringList{"--response", "db"};
        QTest::newRow("chebyshev delay") << QStringList{"--kind", "chebyshev", "--rate", "1000", "--cutoff", "100", "--order", "3", "--ripple", "1", "--response", "delay"};
        QTest::newRow("settings file") << QStringList{"--settings", FILTERS_TEST_DATA "/filter_set_saved.ini"};
    }
    void PicturesOfEverySource() {
        QFETCH(QStringList, arguments);
        // The directory and the picture in it are deleted when dir goes out of scope at the end of
        // the slot.
        const QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        const Run run = Plot(arguments + QStringList{"--out", png});
        QVERIFY2(run.code == 0, qPrintable(run.errors));
        const QImage image(png);
        // Without --size the picture is 640 x 400.
        QCOMPARE(image.size(), QSize(640, 400));
        QVERIFY(CurvePixels(image, image.rect()) > 300);
    }

    void SpectrumOfATextSignal() {
        const QTemporaryDir dir;
        const QString signal = dir.filePath(QStringLiteral("signal.txt"));
        QFile file(signal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes 512 samples of a 50 Hz sine at 1000 samples per second, one per line with six
        // decimals. For example, sample 5 is sin(2π·50·5/1000) = sin(π/2), written as 1.000000.
        for (int i = 0; i < 512; ++i) file.write(QByteArray::number(std::sin(2 * M_PI * 50 * i / 1000.0), 'f', 6) + "\n");
        file.close();
        const QString svg = dir.filePath(QStringLiteral("spectrum.svg"));
        // A .svg name for --out has to produce SVG text, checked below by the "<svg" tag.
        const Run run = Plot({"--signal", signal, "--rate", "1000", "--response", "db", "--out", svg});
        QVERIFY2(run.code == 0, qPrintable(run.errors));
        QFile picture(svg);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(picture.readAll().contains("<svg"));
        // A phase response of a signal is refused with 64, and the earlier picture is not checked
        // again.
        QCOMPARE(Plot({"--signal", signal, "--rate", "1000", "--response", "phase", "--out", svg}).code, 64);
    }

    void PictureSizeIsChosen() {
        const QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        QCOMPARE(Plot(kButterworth + QStringList{"--out", png, "--size", "300x200"}).code, 0);
        QCOMPARE(QImage(png).size(), QSize(300, 200));
    }

    // The settings file is read, never written.
    void SettingsFileStaysAsItWas() {
        const QString path = QStringLiteral(FILTERS_TEST_DATA "/filter_set_saved.ini");
        const QByteArray before = Digest(path);
        const QTemporaryDir dir;
        // Plotting the phase from the settings file must leave the file's bytes unchanged.
        QCOMPARE(Plot({"--settings", path, "--response", "phase", "--out", dir.filePath(QStringLiteral("p.png"))}).code, 0);
        QCOMPARE(Digest(path), before);
    }

    // The window itself, at its size and enlarged, grabbed on the offscreen platform.
    void ScreenshotOfTheWindow() {
        QProcessEnvironment offscreen = WithoutDisplay();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("window.png"));
        Run run = Plot(kButterworth + QStringList{"--screenshot", png}, offscreen);
        QVERIFY2(run.code == 0, qPrintable(run.errors));
        // The window's 390 x 218 plus the title bar, so the screenshot is 240 pixels high.
        QCOMPARE(QImage(png).size(), QSize(390, 218 + kTitleBarHeight));
        // --client-size sets the window's own size, and the title bar is again added above it: 600
        // x 422.
        run = Plot(kButterworth + QStringList{"--screenshot", png, "--client-size", "600x400"}, offscreen);
        QVERIFY2(run.code == 0, qPrintable(run.errors));
        const QImage large(png);
        QCOMPARE(large.size(), QSize(600, 400 + kTitleBarHeight));
        QVERIFY(CurvePixels(large, large.rect()) > 300);
    }

    // Without any display the window cannot be shown: a one-line refusal, and the process lives.
    void WindowWithoutDisplayIsRefused() {
        // Neither --out nor --screenshot is given, so the command tries to show its window.
        const Run run = Plot(kButterworth);
        QCOMPARE(run.code, 2);
        QVERIFY2(run.errors.contains(QStringLiteral("could not be shown")), qPrintable(run.errors));
    }

    void RefusalsNameWhatWasWrong_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // No refusal may create this file; it is checked after every row.
        const QString out = QStringLiteral("/tmp/filters-gui-plot-refused.png");
        // Rows expecting 64 pass a command line that is malformed. Rows expecting 2 pass a
        // well-formed one whose request fails, such as a design, a file or a range. The third
        // column is a fragment that the error text must contain.
        QTest::newRow("no source") << QStringList{"--out", out} << 64 << "exactly one";
        QTest::newRow("two sources") << kButterworth + QStringList{"--settings", "x", "--out", out} << 64 << "exactly one";
        QTest::newRow("unknown response") << kButterworth + QStringList{"--response", "loud", "--out", out} << 64 << "loud";
        QTest::newRow("bad size") << kButterworth + QStringList{"--out", out, "--size", "0x10"} << 64 << "--size";
        QTest::newRow("size without out") << kButterworth + QStringList{"--size", "10x10"} << 64 << "--size";
        // --points is accepted as an option of a design but out of range at 1, so 2. With a
        // Butterworth source the same option is a usage error, 64.
        QTest::newRow("points out of range") << kDesign + QStringList{"--points", "1", "--out", out} << 2 << "--points";
        QTest::newRow("option of another source") << kButterworth + QStringList{"--points", "10", "--out", out} << 64 << "usage";
        QTest::newRow("design refused") << QStringList{"--method", "fourier", "--taps", "4", "--rate", "1000", "--bands", "0 100 150 500", "--desired", "1 0", "--out", out} << 2 << "odd, for fourier";
        // 600 Hz lies above half of the 1000 Hz rate.
        QTest::newRow("cut-off above Nyquist") << QStringList{"--kind", "butterworth", "--rate", "1000", "--cutoff", "600", "--order", "4", "--attenuation", "3", "--out", out} << 2 << "--cutoff";
        QTest::newRow("missing settings") << QStringList{"--settings", "/nonexistent/set.ini", "--out", out} << 2 << "set.ini";
        QTest::newRow("missing signal") << QStringList{"--signal", "/nonexistent/s.txt", "--rate", "100", "--out", out} << 2 << "s.txt";
        QTest::newRow("unwritable picture") << kButterworth + QStringList{"--out", "/nonexistent/plot.png"} << 2 << "plot.png";
    }
    void RefusalsNameWhatWasWrong() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Run run = Plot(arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.errors.contains(says), qPrintable(run.errors));
        // For the unwritable row the picture path differs, so this check only covers the rows that
        // name the /tmp file.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/filters-gui-plot-refused.png")));
    }

    // The help text goes to standard output with exit code 0. The inherited environment is used
    // here, as no display is needed.
    void ExplainsItself() {
        QProcess process;
        process.start(QStringLiteral(FILTERS_GUI), {QStringLiteral("plot"), QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("usage: filters-gui plot"));
    }
};

FILTERS_UI_QTEST_MAIN(PlotCommandTest)
#include "plot_command_test.moc"
