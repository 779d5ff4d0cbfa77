#pragma once
// Linked GL programs kept on disk between runs, as the driver's own binaries. A software driver spends
// milliseconds compiling each program at every start; loading its binary takes a fraction of that.
// Internal to engine/render.
#include <cstdint>
#include <string>

#include "engine/render/Gl.hpp"

namespace engine {

class ProgramCache {
public:
    /// @brief Keeps binaries in `dir` (created when needed), for the driver named by `driver` (its
    /// renderer and version strings, part of every key). An empty `dir`, or a driver with no binary
    /// format, keeps nothing.
    ProgramCache(std::string dir, std::string driver);
    bool enabled() const { return enabled_; }
    /// @brief Links `program` from the binary kept for these sources; false when none is kept or the
    /// driver refuses it (a driver update), and the caller compiles as usual.
    bool load(GLuint program, const std::string& vs, const std::string& fs);
    /// @brief Keeps the binary of `program`, linked from these sources, for the next run.
    void save(GLuint program, const std::string& vs, const std::string& fs);
    int loaded() const { return loaded_; }
    int saved() const { return saved_; }

    /// @brief The file of a program's binary: named by one hash of driver and sources; a second,
    /// independent hash inside the file guards against a collision.
    std::string path(const std::string& vs, const std::string& fs) const;
    static std::uint64_t hash(std::uint64_t seed, const std::string& driver, const std::string& vs, const std::string& fs);

private:
    std::string dir_, driver_;
    bool enabled_ = false;
    int loaded_ = 0, saved_ = 0;
};

}  // namespace engine
