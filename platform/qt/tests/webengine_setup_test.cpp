#include "webengine_setup.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

// The engine's start-up report is off, its warnings stay on.
TEST(WebEngineSetup, EngineStartReportIsQuietUnlessAsked)
{
    platform::prepareWebEngine();
    const QLoggingCategory report("qt.webenginecontext");
    EXPECT_FALSE(report.isInfoEnabled());
    EXPECT_TRUE(report.isWarningEnabled());
}

} // namespace
