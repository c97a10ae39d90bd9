// The process a window test runs in: offscreen, a private runtime directory, the Russian locale
// (set before the application, as a host's environment would), the font substitutions and the
// library's hooks.
#pragma once

#include <functional>

#include <QString>

class QElapsedTimer;
class QTimer;
class QWidget;

namespace filters::testing {

// Sets the environment; call first thing in main, before any Qt object exists.
void PrepareUiTestProcess();

// Makes the QApplication and runs the GoogleTest cases; the exit code.
int RunUiTests(int argc, char** argv);

// Answers the next modal window that appears (a timer polls the active modal widget; nothing
// sleeps): answer gets it and must close it. A watchdog closes a window nobody answered.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer, int watchdogMs = 10000);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
    bool Answered() const { return m_answered; }

private:
    std::function<void(QWidget*)> m_answer;
    bool m_answered = false;
    QTimer* m_poller;
    QElapsedTimer* m_clock;
    int m_watchdogMs;
};

}  // namespace filters::testing
