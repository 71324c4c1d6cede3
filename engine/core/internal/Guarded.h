// Runs a callback so that no exception crosses the frame loop: it is logged
// with the place it came from, and the frame goes on.
#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace eng::detail {

template <class Fn> void guarded(const char* pWhere, Fn&& pFn) {
    try {
        pFn();
    } catch (const std::exception& e) {
        logError(std::string("exception in ") + pWhere + ": " + e.what());
    } catch (...) {
        logError(std::string("exception in ") + pWhere);
    }
}

} // namespace eng::detail
