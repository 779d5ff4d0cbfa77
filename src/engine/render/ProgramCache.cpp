#include "engine/render/ProgramCache.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {
namespace {

constexpr std::uint64_t kNameSeed = 0xcbf29ce484222325ull;
#ifndef __EMSCRIPTEN__
// The browser has no program binaries: only the desktop reads and writes the files.
constexpr std::uint64_t kCheckSeed = 0x84222325cbf29ce4ull;
constexpr char kMagic[4] = {'V', 'P', 'B', '1'};

struct Header {
    char magic[4];
    std::uint32_t format;
    std::uint64_t check;
    std::uint64_t size;
};
#endif

}  // namespace

std::uint64_t ProgramCache::hash(std::uint64_t seed, const std::string& driver, const std::string& vs, const std::string& fs) {
    // FNV-1a over the three texts, each closed by a zero so their borders count.
    std::uint64_t h = seed;
    for (const std::string* s : {&driver, &vs, &fs}) {
        for (unsigned char c : *s) h = (h ^ c) * 0x100000001b3ull;
        h = (h ^ 0u) * 0x100000001b3ull;
    }
    return h;
}

ProgramCache::ProgramCache(std::string dir, std::string driver) : dir_(std::move(dir)), driver_(std::move(driver)) {
#if defined(__linux__)
    // Mesa's software driver keys its binaries by how many processors the process may run on: one
    // written by a run held to four is refused by a run on fifteen, which compiles and overwrites it,
    // and the next run on four does the same. Runs on different processor sets (a benchmark pinned to
    // a few cores, the game on all) keep a binary each instead.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) driver_ += "|cpus " + std::to_string(CPU_COUNT(&cpus));
#endif
#ifndef __EMSCRIPTEN__
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled_ = !dir_.empty() && glGetError() == GL_NO_ERROR && formats > 0;
#endif
}

std::string ProgramCache::path(const std::string& vs, const std::string& fs) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash(kNameSeed, driver_, vs, fs)));
    return dir_ + "/" + name;
}

bool ProgramCache::load(GLuint program, const std::string& vs, const std::string& fs) {
#ifdef __EMSCRIPTEN__
    (void)program, (void)vs, (void)fs;
    return false;
#else
    if (!enabled_) return false;
    std::ifstream in(path(vs, fs), std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.check != hash(kCheckSeed, driver_, vs, fs) || h.size == 0 || h.size > (64u << 20))
        return false;
    std::vector<char> data(static_cast<std::size_t>(h.size));
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) return false;
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glProgramBinary(program, h.format, data.data(), static_cast<GLsizei>(data.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (glGetError() != GL_NO_ERROR || !ok) return false;
    ++loaded_;
    return true;
#endif
}

void ProgramCache::save(GLuint program, const std::string& vs, const std::string& fs) {
#ifdef __EMSCRIPTEN__
    (void)program, (void)vs, (void)fs;
#else
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> data(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, data.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // Written aside and renamed into place: another game starting at once never reads half a file.
    std::string target = path(vs, fs), temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.format = format;
        h.check = hash(kCheckSeed, driver_, vs, fs);
        h.size = static_cast<std::uint64_t>(written);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(data.data(), written);
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return;
    }
    ++saved_;
#endif
}

}  // namespace engine
