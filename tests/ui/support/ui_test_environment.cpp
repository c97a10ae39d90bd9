/*
 * Builds the process that window tests run in. PrepareUiTestProcess sets environment variables
 * before any Qt object exists. RunInUiApplication then creates the QApplication, installs the
 * fonts and the library's windows, runs the tests, and removes the runtime directory only after
 * the application is gone. ModalAnswerer polls for a modal window on the GUI event loop and hands
 * it once to a callback.
 */
#include "support/ui_test_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "ui/install.h"
#include "ui/panel_fonts.h"

namespace filters::testing {
namespace {

std::string g_runtimeDir;

}  // namespace

void PrepareUiTestProcess() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "filters-ui-XXXXXX").string();
    // mkdtemp rewrites the trailing six X characters in place, so the buffer has to be the
    // string's own writable data.
    if (::mkdtemp(pattern.data()) != nullptr) {  // made 0700, as Qt wants it
        g_runtimeDir = pattern;
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    }
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
}

int RunInUiApplication(int argc, char** argv, const std::function<int()>& tests) {
    int result = 0;
    {
        QApplication application(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("filters-ui-test"));
        ui::InstallFontSubstitutions();
        ui::InstallUserInterface();
        result = tests();
    }
    // This runs after the application's scope has closed, so Qt no longer uses the directory;
    // removal errors go to the error_code and are dropped.
    if (!g_runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_runtimeDir, ignored);
    }
    return result;
}

int RunUiTests(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RunInUiApplication(argc, argv, [] { return RUN_ALL_TESTS(); });
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> answer, int watchdogMs)
    : m_answer(std::move(answer)),
      m_poller(new QTimer),
      m_clock(new QElapsedTimer),
      m_watchdogMs(watchdogMs) {
    m_clock->start();
    m_poller->setInterval(10);
    // The timer fires only while some event loop runs, typically the modal window's own exec, so
    // the answer runs inside the blocking call that opened the window.
    QObject::connect(m_poller, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            // Stopping before the callback means any further modal window the answer opens is not
            // handled by this answerer.
            m_poller->stop();
            m_answered = true;
            m_answer(modal);
        } else if (m_clock->elapsed() > m_watchdogMs) {
            m_poller->stop();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    m_poller->start();
}

ModalAnswerer::~ModalAnswerer() {
    // Deleting the timer also drops its connection, so the lambda that captures this cannot fire
    // after destruction.
    delete m_poller;
    delete m_clock;
}

}  // namespace filters::testing
