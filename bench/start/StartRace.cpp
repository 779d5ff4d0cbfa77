// Process start to the first presented frame, the exit left out: each command is started with
// VANTOR_FIRST_FRAME_FD naming a pipe, writes one byte to it once its first frame is presented, and
// the clock stops when that byte arrives (the game with VANTOR_START_TIMING=1 and bare_window both do).
// Timing the whole process instead also counts how long the kernel takes to tear the process down,
// which grows with the libraries it mapped and says nothing about what a player waits for.
//   start_race [--rounds N] GAME [ARGS...] --vs BARE [ARGS...]
// The two run in turns (which goes first alternates), and the ratio is taken round by round.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from just before the fork to the child's byte, or a negative number when the child
// ended without presenting a frame.
double firstFrameMs(const std::vector<char*>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        setenv("VANTOR_FIRST_FRAME_FD", fd.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    const auto t1 = Clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != 1) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void print(const char* what, const std::vector<double>& v) {
    std::printf("%-6s median %7.2f  min %7.2f  max %7.2f\n", what, median(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--rounds") == 0) {
        rounds = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    std::vector<char*> a, b;
    bool second = false;
    for (; i < argc; ++i) {
        if (!second && std::strcmp(argv[i], "--vs") == 0) {
            second = true;
            continue;
        }
        (second ? b : a).push_back(argv[i]);
    }
    if (a.empty() || b.empty()) {
        std::fprintf(stderr, "usage: start_race [--rounds N] GAME [ARGS...] --vs BARE [ARGS...]\n");
        return 2;
    }
    a.push_back(nullptr);
    b.push_back(nullptr);
    // One run of each first, not counted: the file cache and the driver's caches warm up.
    if (firstFrameMs(a) < 0 || firstFrameMs(b) < 0) {
        std::fprintf(stderr, "start_race: a command ended without presenting a frame (does it write to VANTOR_FIRST_FRAME_FD?)\n");
        return 1;
    }
    std::vector<double> ta, tb, ratio;
    for (int r = 0; r < rounds; ++r) {
        double x, y;
        if (r % 2 == 0) {
            x = firstFrameMs(a);
            y = firstFrameMs(b);
        } else {
            y = firstFrameMs(b);
            x = firstFrameMs(a);
        }
        if (x < 0 || y < 0) {
            std::fprintf(stderr, "start_race: round %d failed\n", r + 1);
            return 1;
        }
        ta.push_back(x);
        tb.push_back(y);
        ratio.push_back(x / y);
    }
    std::printf("first presented frame, %d rounds (ms, exec to frame)\n", rounds);
    print("first", ta);
    print("second", tb);
    std::printf("ratio first / second, round by round: median %.3f  min %.3f  max %.3f\n", median(ratio),
                *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    return 0;
}
