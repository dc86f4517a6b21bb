/*
 * Ends the process through one stored handler, created on first use so that even a call during
 * static initialization finds it ready.
 */
#include "end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace platform {

namespace {

void exitNow(int code)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(code);
}

EndHandler &handler()
{
    static EndHandler h = exitNow;
    return h;
}

} // namespace

void endProcess(int code)
{
    handler()(code);
}

void setEndHandler(EndHandler h)
{
    handler() = h ? std::move(h) : EndHandler(exitNow);
}

} // namespace platform
