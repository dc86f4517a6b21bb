// The widget tests' own main: an off-screen display, the browser engine set
// up before the application object, then the tests.
#include "webengine_setup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
