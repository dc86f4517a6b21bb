// The engine tests' own main: a private Xvfb display, then the engine set
// up before the application object, then the tests.
#include "webengine_setup.h"
#include "xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#define ORVA_LEAK_CHECK 1
#endif
#endif
#ifdef ORVA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    platform::XvfbServer xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    const int code = RUN_ALL_TESTS();
    // The engine's threads run until the process ends, and the windows made
    // once for the process cannot outlive the application: the process ends
    // here, without the destructors of static objects that those threads may
    // still reach. The display ends with the process.
    std::fflush(nullptr);
#ifdef ORVA_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    _exit(code);
}
