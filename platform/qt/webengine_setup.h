#pragma once

// Start-up of the browser engine. prepareWebEngine() must run before the
// application object exists: it registers the command-link schemes, sets
// the engine's environment and keeps the engine's start-up report quiet
// unless the logging rules ask for it (qt.webenginecontext.info).
namespace platform {

struct WebEngineOptions {
    // Software rendering only (under Xvfb or without a GPU).
    bool disableGpu = false;
};

void prepareWebEngine(const WebEngineOptions &options = {});

// The schemes of the command links and of the click forwarder.
inline constexpr const char *kNavigationScheme = "navigation";
inline constexpr const char *kKillScheme = "kill";
inline constexpr const char *kForwardScheme = "forward";

} // namespace platform
