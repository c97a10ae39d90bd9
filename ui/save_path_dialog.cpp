/*
 * Builds Qt's save dialog from a SaveRequest and runs it through RunWindowTask, so it opens on the
 * GUI thread or in a temporary application, or not at all. The chosen name reaches path only when
 * the dialog is accepted; otherwise path is left untouched.
 */
#include "ui/save_path_dialog.h"

#include <QFileDialog>
#include <QPointer>

#include "ui/control_id.h"
#include "ui/window_runner.h"

namespace filters::ui {

QFileDialog* MakeSaveDialog(const files::SaveRequest& request) {
    auto* dialog = new QFileDialog(nullptr, QString::fromStdString(request.title));
    dialog->setObjectName(QStringLiteral("saveDialog"));
    // Qt's own dialog everywhere: the same texts and behaviour on every desktop, and no portal
    // process a host may not have.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QString::fromStdString(request.filter));
    dialog->setDefaultSuffix(QString::fromStdString(request.suffix));
    dialog->selectFile(QString::fromStdString(request.defaultName));
    // Without an owner window, application modality blocks every other window while it is open.
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

bool ChooseSavePathWithDialog(const files::SaveRequest& request, std::string& path) {
    return RunWindowTask([&] {
        QPointer<QFileDialog> dialog = MakeSaveDialog(request);
        // The QPointer may turn null during exec, so it is checked before selectedFiles is read.
        const bool accepted = dialog->exec() == QDialog::Accepted && dialog &&
                              !dialog->selectedFiles().isEmpty();
        if (accepted) path = dialog->selectedFiles().constFirst().toStdString();
        delete dialog;
        return accepted;
    });
}

}  // namespace filters::ui
