#include "ui/window_runner.h"

#include <QApplication>
#include <QThread>
#include <clocale>
#include <memory>
#include <string>

bool RunWindowTask(const std::function<bool()>& task) {
    if (!task) return false;
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        return QThread::currentThread() == app->thread() && task();
    }
    // No application: a temporary one where a display was named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    bool result = false;
    {
        QApplication app(argc, argv);
        result = task();
    }
    std::setlocale(LC_ALL, locale.c_str());
    return result;
}
