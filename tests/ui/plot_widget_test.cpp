// The plotter widget: taking over a dialog's frame, objects in and out, the reading under the
// mouse and the saved picture.
#include <QTest>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include "support/ui_test_environment.h"
#include "plot_picture.h"
#include "ui/plot_widget.h"

using filters::testing::CurvePixels;

namespace {

// Six samples falling from 1.0 to 0.0; a count of 3 in AddGraphicalObject takes only the first
// three.
const std::vector<float> kFalling{1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};

// Answers the next modal dialog when it appears, without sleeping; gives up after five seconds.
void AnswerModal(std::function<void(QWidget*)> answer) {
    // The timer is started before the blocking call that opens the modal, so its 10 ms polls run
    // inside that dialog's event loop; 500 tries at 10 ms give the five seconds.
    auto* timer = new QTimer;
    // Held in a shared_ptr so the lambda, which is not mutable, can still count its tries.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        // Stops on the first poll that finds a modal or once tries pass 500; answer runs only in
        // the first case, so a timeout answers nothing.
        if (modal != nullptr || ++*tries > 500) {
            timer->deleteLater();
            timer->stop();
            if (modal != nullptr) answer(modal);
        }
    });
    timer->start(10);
}

// True only when the file opens and its first start.size() bytes equal start; a shorter file
// fails.
bool FileStartsWith(const QString& path, const QByteArray& start) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(start.size()) == start;
}

}  // namespace

class PlotWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // The frame carries the object name, a controlId property and a geometry that the plotter must
    // take over once it replaces the frame.
    void TakesOverTheDialogsFrame() {
        QDialog dialog;
        auto* frame = new QFrame(&dialog);
        frame->setObjectName(QStringLiteral("plotArea"));
        frame->setProperty("controlId", 2000);
        frame->setGeometry(11, 11, 369, 166);
        const QPointer<QFrame> framePointer = frame;
        // Has no parent until the successful SubclassDialogItem call, after which the dialog owns
        // it and deletes it with itself.
        auto* plotter = new IPlotter;
        // A null dialog and the unknown id 1999 are refused and leave the plotter without a
        // parent.
        QVERIFY(!plotter->SubclassDialogItem(2000, nullptr));
        QVERIFY(!plotter->SubclassDialogItem(1999, &dialog));
        QVERIFY(plotter->parentWidget() == nullptr);
        QVERIFY(plotter->SubclassDialogItem(2000, &dialog));
        QCOMPARE(plotter->parentWidget(), &dialog);
        QCOMPARE(plotter->geometry(), QRect(11, 11, 369, 166));
        QCOMPARE(plotter->objectName(), QStringLiteral("plotArea"));
        QCOMPARE(plotter->property("controlId").toInt(), 2000);
        // The QPointer turning null shows that the replaced frame was deleted.
        QVERIFY(framePointer.isNull());
    }

    void ObjectsAreAddedAndDeleted() {
        IPlotter plotter;
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), kFalling.size(), 0.0f, 500.0f, nullptr, nullptr));
        // A default-constructed record is accepted just like a null one.
        const PL_GRAPHIC_ATTRIBUTES attributes;
        // Count 3 over 0..250 Hz: object 1 keeps only the first three samples, as ObjectValues
        // shows.
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), 3, 0.0f, 250.0f, &attributes, nullptr));
        QCOMPARE(plotter.ObjectCount(), std::size_t{2});
        QCOMPARE(plotter.ObjectValues(1), (std::vector<float>{1.0f, 0.8f, 0.6f}));
        // Null data, a zero count and a reversed range are refused, and the count stays 2.
        QVERIFY(!plotter.AddGraphicalObject(nullptr, 3, 0.0f, 250.0f, nullptr, nullptr));
        QVERIFY(!plotter.AddGraphicalObject(kFalling.data(), 0, 0.0f, 250.0f, nullptr, nullptr));
        QVERIFY(!plotter.AddGraphicalObject(kFalling.data(), 3, 250.0f, 0.0f, nullptr, nullptr));
        QCOMPARE(plotter.ObjectCount(), std::size_t{2});
        QVERIFY(plotter.DeleteAllObjects());
        QCOMPARE(plotter.ObjectCount(), std::size_t{0});
    }

    // The default record draws in the plot's blue; a record of its own in its own colour.
    void AttributesChooseTheLook() {
        // A red record of width 3 must leave no blue curve pixels and more than 100 pixels whose
        // red exceeds their blue by more than 120.
        IPlotter plotter;
        plotter.resize(300, 200);
        PL_GRAPHIC_ATTRIBUTES red;
        red.color = QColor(220, 0, 0);
        red.width = 3.0;
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), kFalling.size(), 0.0f, 500.0f, &red, nullptr));
        QImage image = plotter.grab().toImage();
        QCOMPARE(CurvePixels(image, image.rect()), 0);
        int reds = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) reds += qRed(image.pixel(x, y)) - qBlue(image.pixel(x, y)) > 120;
        QVERIFY(reds > 100);
        // After DeleteAllObjects, a curve added with no record draws in blue.
        plotter.DeleteAllObjects();
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), kFalling.size(), 0.0f, 500.0f, nullptr, nullptr));
        image = plotter.grab().toImage();
        QVERIFY(CurvePixels(image, image.rect()) > 100);
    }

    // Over the curves the reading names the frequency in Hz and the value, with a '.' whatever
    // the locale; outside them and after leaving the widget there is none.
    void ReadsFrequencyAndValueUnderTheMouse() {
        IPlotter plotter;
        plotter.resize(400, 250);
        // The unit string is appended to the value in the reading.
        plotter.SetValueUnit(QStringLiteral("дБ"));
        // A constant curve, so the value under the mouse is -3.5 at any frequency.
        const std::vector<float> values{-3.5f, -3.5f, -3.5f};
        QVERIFY(plotter.AddGraphicalObject(values.data(), values.size(), 0.0f, 500.0f, nullptr, nullptr));
        // Shown and exposed so the mouse moves reach it; QTRY_VERIFY then waits for the reading to
        // be updated.
        plotter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plotter));
        QTest::mouseMove(&plotter, QPoint(200, 120));
        QTRY_VERIFY(!plotter.Reading().isEmpty());
        QVERIFY2(plotter.Reading().contains(QStringLiteral(" Гц: -3.5 дБ")), qPrintable(plotter.Reading()));
        QVERIFY2(plotter.Reading().contains(QLatin1Char('.')) && !plotter.Reading().contains(QLatin1Char(',')),
                 qPrintable(plotter.Reading()));
        // (2, 2) lies outside the curves' area, so the reading must clear.
        QTest::mouseMove(&plotter, QPoint(2, 2));
        QTRY_VERIFY(plotter.Reading().isEmpty());
    }

    void SavesItsPictureAtItsSize() {
        const QTemporaryDir dir;
        IPlotter plotter;
        plotter.resize(320, 180);
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), kFalling.size(), 0.0f, 500.0f, nullptr, nullptr));
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        // SavePicture uses the widget's own 320x180 size; the SVG file must start with an XML
        // declaration, and a missing folder fails.
        QVERIFY(plotter.SavePicture(png));
        QCOMPARE(QImage(png).size(), QSize(320, 180));
        const QString svg = dir.filePath(QStringLiteral("plot.svg"));
        QVERIFY(plotter.SavePicture(svg));
        QVERIFY(FileStartsWith(svg, "<?xml"));
        QVERIFY(!plotter.SavePicture(dir.filePath(QStringLiteral("no/such/folder.png"))));
    }

    // The context menu offers the save; its file dialog gives PNG or SVG, and a cancel saves nothing.
    void SaveAsAsksForTheFile() {
        const QTemporaryDir dir;
        IPlotter plotter;
        plotter.resize(320, 180);
        QVERIFY(plotter.AddGraphicalObject(kFalling.data(), kFalling.size(), 0.0f, 500.0f, nullptr, nullptr));
        // The context menu is built from the widget's actions, which must include SaveAction.
        QCOMPARE(plotter.contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(plotter.actions().contains(plotter.SaveAction()));

        const QString svg = dir.filePath(QStringLiteral("chosen.svg"));
        QStringList filters;
        // Armed before SavePictureAs blocks: it records the name filters, selects the SVG path and
        // accepts through a queued call, so accept runs after the lambda has returned; any other
        // modal is just closed.
        AnswerModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            // The comma expression closes the modal and returns from the void lambda in one
            // statement.
            if (files == nullptr) return modal->close(), void();
            filters = files->nameFilters();
            files->selectFile(svg);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        QVERIFY(plotter.SavePictureAs());
        QCOMPARE(filters, (QStringList{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")}));
        QVERIFY(FileStartsWith(svg, "<?xml"));

        // The second dialog is rejected: SavePictureAs returns false, and only chosen.svg is in
        // the folder.
        AnswerModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(!plotter.SavePictureAs());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("chosen.svg")});
    }
};

FILTERS_UI_QTEST_MAIN(PlotWidgetTest)
#include "plot_widget_test.moc"
