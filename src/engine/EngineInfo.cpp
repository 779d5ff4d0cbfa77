#include "engine/core/Engine.hpp"
namespace engine {
/// @brief Engine version shown in logs.
const char* engineVersion() { return "0.1"; }
}  // namespace engine
