#pragma once
// Reading a whole file into memory. Internal to engine/render.
#include <cstdio>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <cstring>

// The browser build's assets, compiled into the wasm (cmake/web/embed_assets.cmake); a null path ends
// the table.
extern "C" {
struct VantorEmbeddedFile {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};
extern const VantorEmbeddedFile vantor_embedded_files[];
}
#endif

namespace engine {

/// @brief Reads the whole file at `path` into `out` (a std::string or a vector of bytes); false when
/// it cannot be opened or read. C's stdio rather than the standard library's streams: the streams
/// bring their locales and number formatting into the browser's download for three file reads. The
/// browser build has no file system: its files are the ones compiled in.
template <class Bytes>
bool readFileBytes(const std::string& path, Bytes& out) {
#ifdef __EMSCRIPTEN__
    for (const VantorEmbeddedFile* f = vantor_embedded_files; f->path; ++f)
        if (std::strcmp(f->path, path.c_str()) == 0) {
            out.assign(f->data, f->data + f->size);
            return true;
        }
    return false;
#else
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    out.clear();
    char chunk[16384];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        out.insert(out.end(), chunk, chunk + n);
        if (n < sizeof chunk) return !std::ferror(f.get());
    }
#endif
}

}  // namespace engine
