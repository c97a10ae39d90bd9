// The report's save dialog: what it shows, and PrintFilterParams through it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <string>

#include "dsp/design/symmetric_fir_filter.h"
#include "platform/save_path_chooser.h"
#include "support/remez_low_pass.h"
#include "support/temp_dir.h"
#include "support/ui_test_environment.h"
#include "ui/save_path_dialog.h"

namespace {

using filters::testing::ModalAnswerer;
using filters::testing::ReadBytes;
using filters::testing::RemezLowPass;
using filters::testing::TempDir;

// The dialog is built from designated initializers; it has no parent, so the test deletes it
// itself at the end.
TEST(SaveDialog, OffersATextFileNamedФильтрWithTheReportTitle) {
    QPointer<QFileDialog> dialog = filters::ui::MakeSaveDialog({
        .title = "Сохранение параметров фильтра в файле",
        .defaultName = "Фильтр",
        .suffix = "txt",
        .filter = "Текстовые файлы (*.txt)",
    });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сохранение параметров фильтра в файле"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Текстовые файлы (*.txt)")});
    // The overwrite confirmation stays on, and the suffix "txt" is added to a name typed without
    // one.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_TRUE(dialog->isModal());
    delete dialog;
}

// The chooser the library installs, answered like a user: the dialog's texts are read, a
// directory chosen, the default name kept.
TEST(SaveDialog, PrintFilterParamsSavesTheReportWhereTheUserChose) {
    const TempDir dir;
    // The installed chooser must be ChooseSavePathWithDialog, so PrintFilterParams goes through a
    // real QFileDialog that the answerer can drive.
    ASSERT_EQ(filters::files::GetSavePathChooser(), &filters::ui::ChooseSavePathWithDialog);
    QString title, name;
    // Records the title, points the dialog at the temporary folder and selects "Фильтр" without a
    // suffix, relying on the default suffix to save "Фильтр.txt".
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->setDirectory(QString::fromStdString(dir.Path()));
        dialog->selectFile(QStringLiteral("Фильтр"));
        name = dialog->selectedFiles().value(0);
        static_cast<QDialog*>(dialog)->accept();
    });
    const CSymmetricFIRFilter filter = RemezLowPass();
    ASSERT_TRUE(filter.PrintFilterParams());
    EXPECT_EQ(title, QStringLiteral("Сохранение параметров фильтра в файле"));
    const std::string saved = dir.File("Фильтр.txt");
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(saved))) << name.toStdString();
    // The same report written directly with WriteFilterReport must match the saved file byte for
    // byte.
    ASSERT_TRUE(filter.WriteFilterReport(dir.File("direct.txt")));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(dir.File("direct.txt")));
}

TEST(SaveDialog, CancellingWritesNothing) {
    const TempDir dir;
    ModalAnswerer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(dir.Path()));
        // Rejecting makes PrintFilterParams return false, and the folder must stay empty.
        dialog->reject();
    });
    EXPECT_FALSE(RemezLowPass().PrintFilterParams());
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
