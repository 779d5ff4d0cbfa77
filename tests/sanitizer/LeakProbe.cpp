// Leaks on purpose, from our own code, in a process that has opened the game's window and GL context
// as the game does: the sanitizer test checks that neither the suppressions for system libraries nor
// the sanitizer build's keeping of its libraries loaded hide it.
#include <cstdio>

#include "engine/platform/sdl/SdlPlatform.hpp"

int* gKept = nullptr;

int main() {
    {
        engine::SdlPlatform platform;
        engine::SdlPlatform::Options o;
        o.hidden = true;
        if (!platform.open(o)) {
            std::fprintf(stderr, "leak probe: %s\n", platform.error().c_str());
            return 3;
        }
        platform.present();
    }
    gKept = new int[64]{};
    std::printf("%d\n", gKept[3]);
    gKept = nullptr;  // now nothing points at it
    return 0;
}
