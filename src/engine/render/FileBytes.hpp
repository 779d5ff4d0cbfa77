#pragma once
// Reading a whole file into memory. Internal to engine/render.
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

/// @brief Reads the whole file at `path` into `out` (a std::string or a vector of bytes); false when
/// it cannot be opened or read. C's stdio rather than the standard library's streams: the streams
/// bring their locales and number formatting into the browser's download for three file reads.
template <class Bytes>
bool readFileBytes(const std::string& path, Bytes& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    out.clear();
    char chunk[16384];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        out.insert(out.end(), chunk, chunk + n);
        if (n < sizeof chunk) return !std::ferror(f.get());
    }
}

}  // namespace engine
