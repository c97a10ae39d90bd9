// The main of an offscreen window test: the offscreen platform (unless one is set), a private
// runtime folder, the Russian locale when the machine has it (number text must not follow it),
// the substitutes of the dialogs' fonts, then the QTest object's slots.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTest>
#include <clocale>
#include <cstdlib>

namespace filters::testing {

inline void PrepareOffscreenProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString runtime = QDir::tempPath() + QStringLiteral("/filters-ui-test-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr) qputenv("LC_ALL", "ru_RU.UTF-8");
    std::setlocale(LC_ALL, "C");
}

inline void InstallDialogFontSubstitutes() {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial Cyr"), sans);
}

}  // namespace filters::testing

#define FILTERS_OFFSCREEN_TEST_MAIN(TestObject)                 \
    int main(int argc, char** argv) {                           \
        filters::testing::PrepareOffscreenProcess();            \
        QApplication app(argc, argv);                           \
        filters::testing::InstallDialogFontSubstitutes();       \
        TestObject test;                                        \
        return QTest::qExec(&test, argc, argv);                 \
    }
