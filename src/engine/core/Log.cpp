#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogSink gSink = nullptr;
void* gUser = nullptr;
// Workers log too (the sound device opening in the background): one line at a time reaches the sink.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

void setLogSink(LogSink sink, void* user) {
    std::lock_guard lock(logMutex());
    gSink = sink;
    gUser = user;
}

void debugLog(std::string_view line) {
    std::lock_guard lock(logMutex());
    if (gSink) {
        gSink(line, gUser);
        return;
    }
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
