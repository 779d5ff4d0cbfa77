#pragma once
// Keeps alsa-lib's own messages off standard error while a sound device opens.
#include <cstring>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// alsa-lib writes every step of a failed open to standard error (eight lines for a machine with no
// card, twice over as OpenAL tries again). While we open a device its messages go nowhere; our own one
// line says what it came to. OpenAL and SDL load the same library, so the handler set here is the one they use.
class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib_) return;
        void* sym = dlsym(lib_, "snd_lib_error_set_handler");
        if (sym) std::memcpy(&set_, &sym, sizeof set_);
        if (set_) set_(&ignore);
    }
    ~QuietAlsa() {
        // Errors once a device plays (a lost card, say) are worth seeing again.
        if (set_) set_(nullptr);
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    int (*set_)(Handler) = nullptr;
};
#else
// Nothing to quiet where there is no alsa-lib.
struct QuietAlsa {
    QuietAlsa() {}
    ~QuietAlsa() {}
};
#endif

}  // namespace engine
