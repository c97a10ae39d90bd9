#include "ui/window_runner.h"

#include <clocale>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include "ui/display_check.h"
#include "ui/panel_fonts.h"

namespace {

// Held while the application is looked up and a task posted to it, and while a temporary
// application is made or deleted, so a post never reaches an application being deleted.
// Recursive: posted tasks run on the temporary application's thread before it is deleted.
std::recursive_mutex g_applicationGuard;

bool RunGuarded(const std::function<bool()>& task) {
    try {
        return task();
    } catch (...) {
        return false;
    }
}

// Queues the task to the GUI thread and waits for it. The promise is set there; when the
// application drops the call unrun (deleted first), the broken promise gives false.
bool RunQueued(QCoreApplication* application, const std::function<bool()>& task,
               std::unique_lock<std::recursive_mutex>& guard) {
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    const bool posted = QMetaObject::invokeMethod(
        application, [promise, task] { promise->set_value(RunGuarded(task)); }, Qt::QueuedConnection);
    guard.unlock();
    if (!posted) return false;
    promise.reset();
    try {
        return result.get();
    } catch (const std::exception&) {
        return false;
    }
}

// A QApplication for the length of one task, on the calling thread.
bool RunWithTemporaryApplication(const std::function<bool()>& task,
                                 std::unique_lock<std::recursive_mutex>& guard) {
    static int argc = 1;
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string savedLocale = current != nullptr ? current : "C";
    std::unique_ptr<QApplication> application;
    try {
        application = std::make_unique<QApplication>(argc, argv);
    } catch (...) {
        std::setlocale(LC_ALL, savedLocale.c_str());
        return false;
    }
    filters::ui::InstallFontSubstitutions();
    guard.unlock();
    const bool result = RunGuarded(task);
    guard.lock();
    // Tasks other threads queued meanwhile run now rather than being dropped.
    QCoreApplication::sendPostedEvents();
    application.reset();
    std::setlocale(LC_ALL, savedLocale.c_str());
    return result;
}

}  // namespace

bool RunWindowTask(const std::function<bool()>& task) {
    if (!task) return false;
    std::unique_lock guard(g_applicationGuard);
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr) {
        if (qobject_cast<QApplication*>(application) == nullptr) return false;  // no widgets there
        if (QThread::currentThread() == application->thread()) {
            guard.unlock();
            return RunGuarded(task);
        }
        return RunQueued(application, task, guard);
    }
    if (!filters::ui::DisplayUsable()) return false;
    return RunWithTemporaryApplication(task, guard);
}
