// Where window tasks run: directly on the GUI thread, queued to it from a worker, in a temporary
// application when the process has none but a display is usable, and nowhere (false, the process
// lives) without a display. The placements without an application run in child processes of this
// program ("--child MODE"), since a process can only once be without one.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "support/ui_test_environment.h"
#include "ui/window_runner.h"

namespace {

// A task that only works on a GUI thread: it shows a widget and says where it ran.
bool ShowAWidget() {
    QWidget widget;
    widget.resize(50, 50);
    widget.show();
    return widget.isVisible() && QThread::currentThread() == qApp->thread();
}

// Runs work on a worker thread while the GUI thread keeps its event loop going, as a host's GUI
// thread does; returns when the worker has finished. The loop watches a flag rather than being
// woken from the worker, so nothing but the runner crosses the threads.
void OnWorkerWithEventLoop(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { if (done) loop.quit(); });
    poll.start(5);
    loop.exec();
    worker.join();
}

TEST(WindowRunner, OnTheGuiThreadTheTaskRunsDirectly) {
    int runs = 0;
    EXPECT_TRUE(RunWindowTask([&] { ++runs; return ShowAWidget(); }));
    EXPECT_FALSE(RunWindowTask([&] { ++runs; return false; }));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(RunWindowTask({})) << "an empty task";
}

TEST(WindowRunner, FromAWorkerTheTaskIsQueuedToTheGuiThreadAndAwaited) {
    bool result = false;
    bool ranOnGuiThread = false;
    OnWorkerWithEventLoop([&] {
        result = RunWindowTask([&] {
            ranOnGuiThread = QThread::currentThread() == qApp->thread();
            return ShowAWidget();
        });
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(ranOnGuiThread);
}

TEST(WindowRunner, FromAWorkerAModalDialogRunsOnTheGuiThread) {
    bool result = false;
    filters::testing::ModalAnswerer answer([](QWidget* modal) { modal->close(); });
    OnWorkerWithEventLoop([&] {
        result = RunWindowTask([] {
            QWidget dialog;
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            QEventLoop wait;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] { if (!dialog.isVisible()) wait.quit(); });
            poll.start(5);
            wait.exec();
            return true;
        });
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(answer.Answered());
}

// Runs this program as a child in the given mode with the environment changed; its exit code.
int RunChild(const char* mode, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000)) return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

TEST(WindowRunner, WithoutAnApplicationATemporaryOneIsMadeWhenAPlatformIsSet) {
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_EQ(RunChild("temporary", environment), 0);
}

TEST(WindowRunner, AnApplicationWithoutWidgetsIsRefused) {
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_EQ(RunChild("core-application", environment), 0);
}

TEST(WindowRunner, WithoutADisplayTheTaskIsRefusedAndTheProcessLives) {
    EXPECT_EQ(RunChild("no-display", WithoutDisplay()), 0);
    QProcessEnvironment unreachable = WithoutDisplay();
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));  // nobody listens
    EXPECT_EQ(RunChild("no-display", unreachable), 0);
    unreachable.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    EXPECT_EQ(RunChild("no-display", unreachable), 0);
    QProcessEnvironment wayland = WithoutDisplay();
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-987"));
    EXPECT_EQ(RunChild("no-display", wayland), 0);
}

// Child: no application, a platform set. Each failed check gives its own exit code.
int TemporaryApplicationChild() {
    std::setlocale(LC_ALL, "C");  // the host's locale, which the runner must give back
    bool switchedInside = false;
    const bool shown = RunWindowTask([&] {
        switchedInside = std::atof("0.5") == 0.0;  // QApplication took LC_ALL=ru_RU.UTF-8
        return ShowAWidget();
    });
    if (!shown) return 10;
    if (QCoreApplication::instance() != nullptr) return 11;
    if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0) return 12;
    if (std::atof("0.5") != 0.5) return 13;
    if (!switchedInside) return 14;
    // Again, and from a worker thread of a process without an application.
    bool again = false;
    std::thread worker([&] { again = RunWindowTask(ShowAWidget); });
    worker.join();
    if (!again) return 15;
    if (QCoreApplication::instance() != nullptr) return 16;
    return 0;
}

// Child: a host with a non-widget application, where a window would make Qt end the process.
int CoreApplicationChild(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bool ran = false;
    if (RunWindowTask([&] { ran = true; return true; })) return 30;
    return ran ? 31 : 0;
}

int NoDisplayChild() {
    bool ran = false;
    if (RunWindowTask([&] { ran = true; return true; })) return 20;
    return ran ? 21 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
        if (std::strcmp(argv[2], "temporary") == 0) return TemporaryApplicationChild();
        if (std::strcmp(argv[2], "no-display") == 0) return NoDisplayChild();
        if (std::strcmp(argv[2], "core-application") == 0) return CoreApplicationChild(argc, argv);
        return 99;
    }
    filters::testing::PrepareUiTestProcess();
    return filters::testing::RunUiTests(argc, argv);
}
