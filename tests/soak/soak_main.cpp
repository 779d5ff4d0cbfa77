// The soak from the command line: vantor_soak [--seed N] [--minutes M | --hours H] [--report S] [--verbose]
// Prints its figures at the end; exits 1 when any check failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak/Soak.hpp"

// Fills an Options from the arguments, hands it to one Soak, and prints the Figures that run()
// returns. Flags not given keep the defaults set in Options. A bad command line exits with 2
// before any Soak is built, so a script can tell it from a failed run.
int main(int argc, char** argv) {
    vsoak::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances the loop's own i, so the value is not parsed as a flag: with "--seed 7" at i =
        // 1, i becomes 2 here and the loop moves on to 3.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vantor_soak: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed") o.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--minutes") o.gameSeconds = std::atof(next()) * 60.0;
        else if (a == "--hours") o.gameSeconds = std::atof(next()) * 3600.0;
        else if (a == "--report") o.reportEvery = std::atof(next());
        else if (a == "--verbose") o.verbose = true;
        else {
            std::fprintf(stderr, "usage: vantor_soak [--seed N] [--minutes M | --hours H] [--report S] [--verbose]\n");
            return 2;
        }
    }
    // Written as a negated test so that NaN, which atof can return for "nan", is refused too; text
    // without a number gives 0 and also ends here.
    if (!(o.gameSeconds > 0)) {
        std::fprintf(stderr, "vantor_soak: the run needs a positive length\n");
        return 2;
    }
    std::printf("soak: seed %llu, %.0f s of game time\n", static_cast<unsigned long long>(o.seed), o.gameSeconds);
    // Flushed so the seed shows before the long run even when stdout is a pipe or file.
    std::fflush(stdout);
    vsoak::Soak soak(o);
    const vsoak::Figures f = soak.run();
    std::printf("soak: game time %.1f s in %.1f s of wall time, %ld frames, %ld actions, %ld checks\n", f.gameSeconds,
                f.wallSeconds, f.frames, f.actions, f.checks);
    // Shifting by 20 drops the fraction: 1.9 MiB prints as 1.
    std::printf("soak: rss start %zu MiB, end %zu MiB, peak %zu MiB; live heap after warm-up %zu MiB, end %zu MiB, peak %zu MiB\n",
                f.rssStart >> 20, f.rssEnd >> 20, f.rssPeak >> 20, f.heapBaseline >> 20, f.heapEnd >> 20, f.heapPeak >> 20);
    std::printf("soak: most timed sequences alive %zu, most objects %zu, most sounds at once %d; %ld deaths, %ld revive offers\n",
                f.maxSequences, f.maxObjects, f.maxVoices, f.deaths, f.reviveOffers);
    std::printf("soak: scenes loaded:");
    for (const auto& [name, n] : f.sceneLoads) std::printf(" %s %ld,", name.c_str(), n);
    std::printf("\nsoak: actions:");
    for (const auto& [name, n] : f.actionCounts) std::printf(" %s %ld,", name.c_str(), n);
    std::printf("\nsoak: %zu failures\n", f.failures.size());
    for (const auto& line : f.failures) std::printf("  %s\n", line.c_str());
    return f.failures.empty() ? 0 : 1;
}
