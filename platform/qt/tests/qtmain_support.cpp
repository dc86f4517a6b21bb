// The engine tests' own main: a private Xvfb display, then the engine set
// up before the application object, then the tests.
#include "webengine_setup.h"
#include "xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    // Static, like the viewer's page window: both go at exit, the display last.
    static platform::XvfbServer xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    const int code = RUN_ALL_TESTS();
    // Ends with the application still there, so that the windows made once for
    // the process are deleted before it.
    std::fflush(stdout);
    std::exit(code);
}
