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

// Makes the QApplication (fonts substituted, the library's windows installed), runs tests in it
// and removes the runtime directory; tests' result is the exit code.
int RunInUiApplication(int argc, char** argv, const std::function<int()>& tests);
// The GoogleTest cases in that application.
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

// main of a QtTest window test: the slots of one TestObject in that application.
#define FILTERS_UI_QTEST_MAIN(TestObject)                                          \
    int main(int argc, char** argv) {                                              \
        filters::testing::PrepareUiTestProcess();                                  \
        return filters::testing::RunInUiApplication(argc, argv, [&argc, &argv] { \
            TestObject test;                                                       \
            return QTest::qExec(&test, argc, argv);                                \
        });                                                                        \
    }
