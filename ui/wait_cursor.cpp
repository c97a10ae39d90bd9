/*
 * Sets Qt's override cursor for the object's lifetime and restores it only if it was set and a
 * QGuiApplication still exists.
 */
#include "ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_set = true;
}

CWaitCursor::~CWaitCursor() {
    if (m_set && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::restoreOverrideCursor();
}
