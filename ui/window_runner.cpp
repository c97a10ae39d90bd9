#include "ui/window_runner.h"

#include <clocale>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include "ui/display_check.h"
#include "ui/panel_fonts.h"

namespace {

// Held while the application is looked up and a task handed to it, and while a temporary
// application is made or deleted, so a task never reaches an application being deleted.
// Recursive: handed-over tasks run on the temporary application's thread before it goes.
std::recursive_mutex g_applicationGuard;

bool RunGuarded(const std::function<bool()>& task) {
    try {
        return task();
    } catch (...) {
        return false;
    }
}

// A task handed to the GUI thread, and where its result goes.
struct PendingTask {
    std::function<bool()> task;
    std::promise<bool> result;
};

std::mutex g_pendingLock;
std::deque<std::shared_ptr<PendingTask>> g_pending;

// Takes the handed-over tasks one by one; null when none is left.
std::shared_ptr<PendingTask> NextPending() {
    std::lock_guard lock(g_pendingLock);
    if (g_pending.empty()) return nullptr;
    std::shared_ptr<PendingTask> next = std::move(g_pending.front());
    g_pending.pop_front();
    return next;
}

}  // namespace

// Runs on the GUI thread the tasks other threads hand over; one per application. Tasks cross the
// threads through a list under a std::mutex and the wake-up is a call by name, so nothing of ours
// passes through Qt's internal locking, which thread checkers cannot see.
class GuiTaskQueue : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void RunPending() {
        while (const auto next = NextPending()) next->result.set_value(RunGuarded(next->task));
    }

public slots:
    void OnApplicationDestroyed();
};

namespace {

// The current application's queue (guarded by g_applicationGuard). Queues of applications that
// are gone stay allocated: their thread may be gone too, so nobody may delete them.
GuiTaskQueue* g_queue = nullptr;
std::vector<std::unique_ptr<GuiTaskQueue>> g_retiredQueues;

GuiTaskQueue* QueueOf(QCoreApplication* application) {
    if (g_queue == nullptr) {
        auto* queue = new GuiTaskQueue;
        queue->moveToThread(application->thread());
        QObject::connect(application, SIGNAL(destroyed()), queue, SLOT(OnApplicationDestroyed()),
                         Qt::DirectConnection);
        g_queue = queue;
    }
    return g_queue;
}

// Hands the task to the GUI thread and waits for its result.
bool RunQueued(QCoreApplication* application, const std::function<bool()>& task,
               std::unique_lock<std::recursive_mutex>& guard) {
    auto pending = std::make_shared<PendingTask>();
    pending->task = task;
    std::future<bool> result = pending->result.get_future();
    {
        std::lock_guard lock(g_pendingLock);
        g_pending.push_back(std::move(pending));
    }
    const bool woken = QMetaObject::invokeMethod(QueueOf(application), "RunPending", Qt::QueuedConnection);
    guard.unlock();
    if (!woken) {
        // Nobody will run it: take it back unless the GUI thread got it meanwhile.
        std::lock_guard lock(g_pendingLock);
        for (auto& waiting : g_pending) {
            if (waiting) waiting->result.set_value(false);
        }
        g_pending.clear();
    }
    return result.get();
}

// A QApplication for the length of one task, on the calling thread.
bool RunWithTemporaryApplication(const std::function<bool()>& task,
                                 std::unique_lock<std::recursive_mutex>& guard) {
    static int argc = 1;
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string savedLocale = current != nullptr ? current : "C";
    auto application = std::make_unique<QApplication>(argc, argv);
    filters::ui::InstallFontSubstitutions();
    guard.unlock();
    const bool result = RunGuarded(task);
    guard.lock();
    // Tasks other threads handed over meanwhile run now rather than being dropped.
    QCoreApplication::sendPostedEvents();
    application.reset();
    std::setlocale(LC_ALL, savedLocale.c_str());
    return result;
}

}  // namespace

// The application is going: tasks it will never run give false.
void GuiTaskQueue::OnApplicationDestroyed() {
    std::lock_guard guard(g_applicationGuard);
    while (const auto next = NextPending()) next->result.set_value(false);
    g_retiredQueues.emplace_back(this);
    g_queue = nullptr;
}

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

#include "window_runner.moc"
