/*
 * Passes each line to one process-wide sink, or to standard error while that sink is null.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {
namespace {
LogSink gSink = nullptr;
void* gUser = nullptr;
}  // namespace

void setLogSink(LogSink sink, void* user) {
    gSink = sink;
    gUser = user;
}

void debugLog(std::string_view line) {
    if (gSink) {
        gSink(line, gUser);
        return;
    }
    // The explicit length matters: a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

bool isDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace engine
