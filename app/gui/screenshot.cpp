#include "app/gui/screenshot.h"

#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool g_armed = false;
bool g_taken = false;

// Long enough for the window's first layout, paint and (file dialog) directory listing.
constexpr int kSettleMs = 400;

// The window to grab: the modal one in front, else the first shown top-level window.
QWidget* ShownWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            return widget;
    }
    return nullptr;
}

// The picture under a plain title bar: offscreen windows have no frame, and the title is part of
// what a reviewer checks.
QImage WithTitleBar(const QPixmap& window, const QString& title) {
    constexpr int kBarHeight = 22;
    QImage picture(window.width(), window.height() + kBarHeight, QImage::Format_RGB32);
    picture.fill(QColor(60, 60, 60));
    QPainter painter(&picture);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, window.width() - 16, kBarHeight), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.drawPixmap(0, kBarHeight, window);
    return picture;
}

// Polls for the window; owned by the application.
class Photographer : public QObject {
public:
    explicit Photographer(const QString& path) : QObject(QCoreApplication::instance()), m_path(path) {
        m_poller.setInterval(50);
        connect(&m_poller, &QTimer::timeout, this, &Photographer::Look);
        m_poller.start();
    }

private:
    void Look() {
        QWidget* shown = ShownWindow();
        if (shown == nullptr) return;
        if (m_window != shown) {  // a new window: let it settle first
            m_window = shown;
            m_shownFor.start();
            return;
        }
        if (m_shownFor.elapsed() < kSettleMs) return;
        m_poller.stop();
        g_taken = WithTitleBar(shown->grab(), shown->windowTitle()).save(m_path, "PNG");
        if (!g_taken)
            std::fprintf(stderr, "filters-gui: cannot write the screenshot \"%s\"\n", qPrintable(m_path));
        if (auto* dialog = qobject_cast<QDialog*>(shown)) {
            dialog->reject();
        } else {
            shown->close();
        }
    }

    QString m_path;
    QTimer m_poller;
    QElapsedTimer m_shownFor;
    QPointer<QWidget> m_window;
};

}  // namespace

void ArmScreenshot(const QString& path) {
    g_armed = true;
    new Photographer(path);
}

bool ScreenshotArmed() {
    return g_armed;
}

bool ScreenshotTaken() {
    return g_taken;
}
