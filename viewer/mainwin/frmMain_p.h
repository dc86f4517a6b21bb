#pragma once

#include "failures.h"

// Helpers of the main window's sources.
namespace orva::mainwin {

using platform::Ignore;

} // namespace orva::mainwin
