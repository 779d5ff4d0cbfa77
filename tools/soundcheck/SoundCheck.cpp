// Renders every clip of the sound bank to <folder>/<name>.wav (16-bit mono), and prints its length
// and peak, so clips can be heard and checked with `sox <name>.wav -n stat`.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/sounds/SoundBank.hpp"

namespace {

// Shifts bytes out lowest first, the order RIFF needs whatever the host's own: 0x0000AC44 is
// written as 44 AC 00 00.
void put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}

// The header goes out before the samples and is never patched afterwards, so its sizes are worked
// out from the sample count first.
bool writeWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples. Two samples give 40.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, at two bytes per mono sample.
    put32(f, static_cast<std::uint32_t>(clip.sampleRate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (std::int16_t v : clip.samples) put16(f, static_cast<std::uint16_t>(v));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "soundcheck";
    std::error_code ec;
    // With ec this does not throw; if the folder cannot be made, writeWav fails to open its files
    // and they count as failures.
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const content::SoundSpec& spec : content::SoundBank::table()) {
        auto t0 = std::chrono::steady_clock::now();
        engine::AudioClipPtr clip = content::SoundBank::synthesize(spec);
        // Taken before the peak scan and the write, so it times synthesis alone.
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        float peak = 0;
        // Negative swings count too; an empty clip reports 0.
        for (std::size_t i = 0; i < clip->samples.size(); ++i) peak = std::fmax(peak, std::fabs(clip->at(i)));
        std::filesystem::path file = dir / (std::string(spec.name) + ".wav");
        bool ok = writeWav(file, *clip);
        // A failed write does not stop the loop, but makes the exit code 1.
        failures += ok ? 0 : 1;
        std::printf("%-20s %6.2f s  peak %.3f  %6.2f ms%s\n", std::string(spec.name).c_str(), clip->length(), peak,
                    ms, ok ? "" : "  (write failed)");
    }
    return failures == 0 ? 0 : 1;
}
