// The least a start can cost here: SDL opens the window and the GL context the game asks for
// (GLES 3.0, 8-bit colour and alpha, 24-bit depth, double buffered, 1280x720), clears one frame,
// presents it and quits. Time it as a whole process beside the game's own first menu frame:
//   SDL_VIDEODRIVER=offscreen bare_window        vs   SDL_VIDEODRIVER=offscreen VANTOR_START_TIMING=1 vantor
// With an argument it prints the clock from its own start to the presented frame. With
// VANTOR_HOLD_SECONDS=S it keeps the window up S seconds after the frame, for a watcher that looks at
// the screen (the time to the first non-black frame) rather than at the pipe.
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char**) {
    const auto start = std::chrono::steady_clock::now();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Vantor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Finish = void (*)();
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    clearColor(0.02f, 0.03f, 0.05f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    finish();
    if (argc > 1)
        std::printf("bare window: first frame %.1f ms\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // start_race clocks the start up to here.
    if (const char* fd = std::getenv("VANTOR_FIRST_FRAME_FD")) {
        const char byte = 1;
        [[maybe_unused]] const auto wrote = write(std::atoi(fd), &byte, 1);
    }
    if (const char* hold = std::getenv("VANTOR_HOLD_SECONDS")) {
        const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::atof(hold) * 1000.0);
        while (SDL_GetTicks64() < until) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            SDL_Delay(10);
        }
    }
    // Leave at once, as the game's timed start does (VANTOR_START_TIMING=1).
    std::fflush(stdout);
    std::_Exit(0);
}
