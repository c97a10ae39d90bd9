// The response plot window: layout, curves in and refused, the label, resizing, and closing that
// releases the owner's toggle button.
#include <QTest>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kinds/butterworth_filter.h"
#include "support/ui_test_environment.h"
#include "plot_picture.h"
#include "ui/control_id.h"
#include "ui/plot_dlg.h"
#include "ui/plot_widget.h"

using filters::testing::CurvePixels;

namespace {

// The non-finite values used for the refused ranges and for the values that are zeroed.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// n values falling evenly from 1 to 0, e.g. n = 5 gives 1, 0.75, 0.5, 0.25, 0. It is called here
// only with n of 10 or more.
std::vector<float> Falling(std::size_t n) {
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
    return values;
}

template <class Widget>
Widget* Control(const QWidget& window, int id) {
    // Finds the child by its control id and casts it. qobject_cast gives nullptr when the child is
    // missing or of another type, so the tests can QVERIFY the result.
    return qobject_cast<Widget*>(filters::ui::FindControl(&window, id));
}

// The settings dialog's part: an owner window with a pressed toggle and the plot window.
struct Owner {
    // Members are built in declaration order, so dialog exists before toggle and plot are parented
    // to it. The toggle starts pressed so that closing can be seen to release it.
    Owner() : toggle(new QPushButton(QStringLiteral("АЧХ"), &dialog)), plot(new CPlotDlg(toggle, &dialog)) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
        plot->SetTitle(QStringLiteral("АЧХ"));
    }
    QDialog dialog;
    QPushButton* toggle;
    // A QPointer becomes null if the window is deleted, which shows that closing only hides it.
    QPointer<CPlotDlg> plot;
};

}  // namespace

class PlotDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The window's size, title, controls and ids as laid out in dialog units (6 x 13 base units).
    void CreatedHiddenWithItsLayout() {
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        // A second Create on the same window is refused.
        QVERIFY(!plot.Create());
        QVERIFY(plot.isWindow());
        QCOMPARE(plot.parentWidget(), &owner.dialog);
        QVERIFY(!plot.isModal());
        QVERIFY(plot.isHidden());
        QCOMPARE(plot.windowTitle(), QStringLiteral("АЧХ"));
        // The window's fixed layout size, which the resize test later returns to.
        QCOMPARE(plot.size(), QSize(390, 218));

        IPlotter* plotter = Control<IPlotter>(plot, CPlotDlg::kPlotId);
        QVERIFY(plotter != nullptr);
        QCOMPARE(plotter, plot.Plotter());
        QCOMPARE(plotter->geometry(), QRect(11, 11, 369, 166));
        QCOMPARE(plot.findChildren<QWidget*>().size(), 3);  // the frame was taken over, not kept

        QPushButton* close = Control<QPushButton>(plot, CPlotDlg::kCloseId);
        QVERIFY(close != nullptr);
        QCOMPARE(close->text(), QStringLiteral("Закрыть"));
        QCOMPARE(close->geometry(), QRect(305, 184, 75, 23));

        QLabel* label = Control<QLabel>(plot, CPlotDlg::kLabelId);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QStringLiteral("Фильтр не синтезирован!"));
        QCOMPARE(label->geometry(), QRect(11, 193, 198, 13));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->isVisibleTo(&plot));
        // The label's text must fit its 198-pixel width in the label's own font.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    void CurvesNeedACreatedWindow() {
        Owner owner;
        // Before Create, SetCurve is refused and records nothing, while ClearPlot still succeeds.
        QVERIFY(!owner.plot->SetCurve(Falling(10), 0.0f, 500.0f));
        QVERIFY(!owner.plot->HasCurve());
        QVERIFY(owner.plot->ClearPlot());
    }

    // 1000 values over 0 .. 500 Hz: one curve, label hidden; the next curve replaces it.
    void ACurveHidesTheLabelAndTheNextReplacesIt() {
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        const std::vector<float> first = Falling(1000);
        QVERIFY(plot.SetCurve(first, 0.0f, 500.0f));
        QVERIFY(plot.HasCurve());
        QVERIFY(!Control<QLabel>(plot, CPlotDlg::kLabelId)->isVisibleTo(&plot));
        // One plotted object per curve.
        QCOMPARE(plot.Plotter()->ObjectCount(), std::size_t{1});

        const std::vector<float> second(500, 0.25f);
        // The replacement keeps the count at 1 and stores the new values and the new 10 .. 20
        // range.
        QVERIFY(plot.SetCurve(second, 10.0f, 20.0f));
        QCOMPARE(plot.Plotter()->ObjectCount(), std::size_t{1});
        QCOMPARE(plot.Plotter()->ObjectValues(0), second);
        QCOMPARE(plot.Curve(), second);
        QCOMPARE(plot.CurveFrom(), 10.0f);
        QCOMPARE(plot.CurveTo(), 20.0f);
    }

    // A refused curve leaves the window as it was, but no curve counts as plotted.
    void RefusedCurvesChangeNothingShown_data() {
        // Each row is a curve that SetCurve must refuse: an empty, inverted or zero-width range, a
        // NaN range end, or an infinite one.
        QTest::addColumn<std::vector<float>>("values");
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::newRow("from equals to") << Falling(10) << 100.0f << 100.0f;
        QTest::newRow("from above to") << Falling(10) << 500.0f << 0.0f;
        QTest::newRow("no values") << std::vector<float>{} << 0.0f << 500.0f;
        QTest::newRow("NaN start") << Falling(10) << kNaN << 500.0f;
        QTest::newRow("NaN end") << Falling(10) << 0.0f << kNaN;
        QTest::newRow("infinite span") << Falling(10) << -kInf << kInf;
        QTest::newRow("infinite end") << Falling(10) << 0.0f << kInf;
    }
    void RefusedCurvesChangeNothingShown() {
        QFETCH(std::vector<float>, values);
        QFETCH(float, from);
        QFETCH(float, to);
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        const std::vector<float> shown = Falling(100);
        // A valid curve is shown first so that the refusal can be seen to leave it in the plotter.
        QVERIFY(plot.SetCurve(shown, 0.0f, 500.0f));
        QVERIFY(!plot.SetCurve(values, from, to));
        // After a refusal HasCurve is false even though the old curve is still drawn and the label
        // stays hidden.
        QVERIFY(!plot.HasCurve());
        QCOMPARE(plot.Plotter()->ObjectCount(), std::size_t{1});
        QCOMPARE(plot.Plotter()->ObjectValues(0), shown);
        QVERIFY(!Control<QLabel>(plot, CPlotDlg::kLabelId)->isVisibleTo(&plot));
    }

    // Values that are not finite numbers are plotted as 0; the caller's vector stays as it was.
    void NonFiniteValuesArePlottedAsZero() {
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        const std::vector<float> values{0.5f, kNaN, 1.0f, kInf, -kInf};
        QVERIFY(plot.SetCurve(values, 0.0f, 500.0f));
        // The input is const and keeps its NaN and infinities; only the stored and plotted copies
        // are zeroed.
        QVERIFY(std::isnan(values[1]) && std::isinf(values[3]));
        const std::vector<float> zeroed{0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
        QCOMPARE(plot.Curve(), zeroed);
        QCOMPARE(plot.Plotter()->ObjectValues(0), zeroed);
    }

    void ClearingShowsTheLabel() {
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        QVERIFY(plot.SetCurve(Falling(100), 0.0f, 500.0f));
        QVERIFY(plot.ClearPlot());
        // Clearing removes every plotted object and brings the "not synthesized" label back.
        QCOMPARE(plot.Plotter()->ObjectCount(), std::size_t{0});
        QVERIFY(Control<QLabel>(plot, CPlotDlg::kLabelId)->isVisibleTo(&plot));
    }

    // Enlarging by 40 x 30 grows the plot by as much and moves the button and the label with the
    // lower right corner; shrinking back restores every control.
    void ResizingGrowsThePlotAndMovesTheControls() {
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QWidget* plotter = plot.Plotter();
        QWidget* close = Control<QPushButton>(plot, CPlotDlg::kCloseId);
        QWidget* label = Control<QLabel>(plot, CPlotDlg::kLabelId);
        const QRect plotBefore = plotter->geometry(), closeBefore = close->geometry(), labelBefore = label->geometry();

        // QTRY_COMPARE retries until the size is applied: 390 + 40 = 430 by 218 + 30 = 248.
        plot.resize(plot.size() + QSize(40, 30));
        QTRY_COMPARE(plot.size(), QSize(430, 248));
        QCOMPARE(plotter->geometry(), QRect(plotBefore.topLeft(), plotBefore.size() + QSize(40, 30)));
        QCOMPARE(close->geometry(), closeBefore.translated(40, 30));
        QCOMPARE(label->geometry(), labelBefore.translated(40, 30));

        plot.resize(390, 218);
        QTRY_COMPARE(plot.size(), QSize(390, 218));
        // Shrinking back to 390 x 218 must restore the exact starting geometries, not merely
        // sizes.
        QCOMPARE(plotter->geometry(), plotBefore);
        QCOMPARE(close->geometry(), closeBefore);
        QCOMPARE(label->geometry(), labelBefore);
    }

    // The title-bar button, Esc and "Закрыть" hide the window, which lives on, and release the
    // owner's toggle.
    void ClosingHidesAndReleasesTheToggle_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("title bar") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("Закрыть") << 2;
    }
    void ClosingHidesAndReleasesTheToggle() {
        QFETCH(int, how);
        Owner owner;
        // The owner dialog is shown so that the plot opens as a window over a visible owner.
        owner.dialog.show();
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        QVERIFY(plot.SetCurve(Falling(100), 0.0f, 500.0f));
        plot.show();
        // Waiting for activation lets the Esc key press reach the plot window.
        QVERIFY(QTest::qWaitForWindowActive(&plot));
        switch (how) {
            // close() returns false when the close event is ignored.
            case 0: QVERIFY(!plot.close()); break;  // refused: hidden instead of destroyed
            case 1: QTest::keyClick(&plot, Qt::Key_Escape); break;
            default: QTest::mouseClick(Control<QPushButton>(plot, CPlotDlg::kCloseId), Qt::LeftButton); break;
        }
        QVERIFY(plot.isHidden());
        QVERIFY(!owner.toggle->isChecked());
        QVERIFY(!owner.plot.isNull());
        // Hiding keeps the curve, so showing again needs no new SetCurve.
        QVERIFY(plot.HasCurve());
        plot.show();  // shown again with its curve
        QCOMPARE(plot.Plotter()->ObjectCount(), std::size_t{1});
    }

    void DestroyedWithItsOwner() {
        // Held by unique_ptr so that the owner can be destroyed in the middle of the test.
        auto owner = std::make_unique<Owner>();
        QVERIFY(owner->plot->Create());
        const QPointer<IPlotter> plotter = owner->plot->Plotter();
        owner.reset();
        // The plotter is deleted along with the dialog that owns the plot window.
        QVERIFY(plotter.isNull());
    }

    // A Butterworth low-pass magnitude (1000 Hz, 50 Hz, order 4, 3 dB) falls from the upper left
    // to the lower right of the plot area.
    void ButterworthMagnitudeIsDrawn() {
        CButterworthFilter kind;
        QVERIFY(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 4, 3.0f));
        std::vector<float> values;
        float from = 0.0f, to = 0.0f;
        // Fills values with the magnitude curve and from and to with its frequency range.
        QVERIFY(kind.GetMagnitudeCurve(values, from, to));
        Owner owner;
        CPlotDlg& plot = *owner.plot;
        QVERIFY(plot.Create());
        QVERIFY(plot.SetCurve(values, from, to));
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        const QImage image = plot.Plotter()->grab().toImage();
        const QRect area = image.rect();
        // Pixels in the top-left and bottom-right quarters, and none in the upper right quarter,
        // show a curve falling from left to right.
        QVERIFY(CurvePixels(image, QRect(0, 0, area.width() / 4, area.height() / 4)) > 0);
        QVERIFY(CurvePixels(image, QRect(area.width() * 3 / 4, area.height() * 3 / 4, area.width() / 4, area.height() / 4)) > 0);
        QCOMPARE(CurvePixels(image, QRect(area.width() / 2, 0, area.width() / 2, area.height() / 2)), 0);
    }
};

FILTERS_UI_QTEST_MAIN(PlotDlgTest)
#include "plot_dlg_test.moc"
