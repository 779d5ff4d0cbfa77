#pragma once
#include <string_view>

namespace engine {

/// @brief Writes one line to the debug log (the platform's; standard error by default). Any thread may
/// call it: lines reach the sink one at a time.
void debugLog(std::string_view line);
/// @brief True in a debug build.
bool isDebugBuild();

/// @brief Where log lines go; tests install one to read them back.
using LogSink = void (*)(std::string_view line, void* user);
void setLogSink(LogSink sink, void* user);

}  // namespace engine
