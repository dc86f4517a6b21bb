#pragma once

#include "failures.h"

// Helpers of the main window's sources.
namespace orva::mainwin {

using orva::Ignore;

} // namespace orva::mainwin
