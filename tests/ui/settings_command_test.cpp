// filters-gui settings as a person runs it: the dialog over a settings file, grabbed without any
// display; the file untouched unless the user confirms; refused command lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// code stays -1 when the process does not finish within 60 s or does not exit normally; errors is
// filled only after a normal exit.
struct ProgramRun {
    int code = -1;
    QString errors;
};

ProgramRun Settings(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM runs the program with no display
    // selected.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    // FILTERS_GUI supplies the program's path; "settings" always comes first, followed by the
    // case's arguments.
    process.start(QStringLiteral(FILTERS_GUI), QStringList{QStringLiteral("settings")} + arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.code = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The screenshot closes the dialog as Cancel does: the picture is there, the file unchanged.
TEST(SettingsCommand, ScreenshotOfEachKindLeavesTheFileByteForByte) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("set.ini"));
    // The test works on a copy of the saved set, so the byte comparison below sees only what this
    // run did.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FILTERS_TEST_DATA "/filter_set_saved.ini"), settings));
    const QByteArray before = Bytes(settings);
    for (const char* kind : {"butterworth", "chebyshev", "fir"}) {
        const QString shot = dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".png"));
        // For each kind, at rate 1000 with both plots: exit code 0, a screenshot 476 px wide, and
        // the settings file byte for byte as before.
        const ProgramRun run = Settings({"--settings", settings, "--rate", "1000", "--show", kind, "--plots", "both",
                                  "--screenshot", shot});
        EXPECT_EQ(run.code, 0) << kind << " " << run.errors.toStdString();
        const QImage picture(shot);
        EXPECT_EQ(picture.width(), 476) << kind;
        EXPECT_EQ(Bytes(settings), before) << kind;
    }
}

TEST(SettingsCommand, RefusedCommandLines) {
    struct Case {
        QStringList arguments;
        int code;
    };
    // Malformed lines (no arguments, --settings without a file, unknown --show or --plots values,
    // --colour) expect 64; a negative rate and the run with nothing to show it on expect 2.
    const Case cases[] = {
        {{}, 64},
        {{"--settings"}, 64},
        {{"--settings", "x.ini", "--rate", "-5"}, 2},
        {{"--settings", "x.ini", "--show", "elliptic"}, 64},
        {{"--settings", "x.ini", "--plots", "some"}, 64},
        {{"--settings", "x.ini", "--colour", "red"}, 64},
        {{"--settings", "x.ini"}, 2},  // no display and no screenshot: nothing to show it on
    };
    for (const Case& c : cases) {
        const ProgramRun run = Settings(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(' ').toStdString();
        // Every refusal must write to stderr starting with "filters-gui" or "usage".
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("filters-gui")) || run.errors.startsWith(QStringLiteral("usage")))
            << run.errors.toStdString();
    }
}

}  // namespace
