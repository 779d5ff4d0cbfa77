#pragma once
// SDL's subsystems keep shared counts (events, under both sound and game controllers) that SDL does not
// guard: the sound device starts on a worker while the main thread may be starting the controllers.
// Whoever starts or stops an SDL subsystem holds this lock.
#include <mutex>

namespace engine {

inline std::mutex& sdlSubsystemLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace engine
