#include "ui/window_runner.h"

#include <QApplication>
#include <QThread>

bool RunWindowTask(const std::function<bool()>& task) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!task || app == nullptr || QThread::currentThread() != app->thread()) return false;
    return task();
}
