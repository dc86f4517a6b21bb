/*
 * Runs an import in a real Form1Window and checks that 100 % was painted, not merely set, by the
 * time the end handler is called. An event filter on the gauge collects the percentage at each
 * paint, and the end handler copies that list and the window title.
 */
#include "Form1Window.h"
#include "sgGaugeWidget.h"

#include "price_fixture.h"
#include "test_paths.h"

#include "end.h"
#include "folders.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pricetest;

namespace {

// Records what the gauge shows at each of its paints.
class PaintLog : public QObject {
public:
    explicit PaintLog(orva::sgGaugeWidget &gauge) : m_gauge(gauge) { gauge.installEventFilter(this); }
    std::vector<int> percents;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter runs before the widget's own paintEvent, so Percent is what this paint is
        // about to draw; false lets the event go on to it.
        if (event->type() == QEvent::Paint)
            percents.push_back(m_gauge.model().Percent());
        return false;
    }

private:
    orva::sgGaugeWidget &m_gauge;
};

TEST(Form1Window, TheLastFiguresArePaintedBeforeTheProgramEnds)
{
    const auto dir = testsupport::freshDir("form1window-last-figures");
    makeWorkDb(dir / "ORVA_WORK.MDB");
    testsupport::writeFile(dir / "tarv0101.dat", records(10));
    platform::setProgramDir(dir);
    std::vector<int> paintedAtEnd;
    QString captionAtEnd;
    orva::Form1Window window;
    auto *gauge = window.findChild<orva::sgGaugeWidget *>();
    ASSERT_NE(gauge, nullptr);
    PaintLog log(*gauge);
    platform::setEndHandler([&](int) {
        paintedAtEnd = log.percents;
        captionAtEnd = window.windowTitle();
    });
    window.start();
    QApplication::processEvents();
    window.form().tmrLoad_Timer();
    // Cleared because the handler refers to locals of this test.
    platform::setEndHandler({});
    platform::setProgramDir({});

    ASSERT_FALSE(paintedAtEnd.empty());
    EXPECT_EQ(paintedAtEnd.back(), 100);
    EXPECT_EQ(captionAtEnd.toStdString(), "ORVA - 100 %");
    EXPECT_EQ(prices(dir / "ORVA_WORK.MDB").size(), 10u);
}

} // namespace
