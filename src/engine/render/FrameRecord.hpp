#pragma once
// What one frame hands the GL device, written down so the next frame can tell whether it would draw
// the same picture. Internal to engine/render.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/LitPrograms.hpp"
#include "engine/render/PictureGrade.hpp"

namespace engine {

struct FrameEnvironment;
struct RainDraw;

/// @brief Everything a frame's drawing depends on, in the order it is drawn, as bytes: two frames
/// whose records are equal put the same pixels on the window. Meshes are written by their serial and
/// version, materials and interface commands by value, pictures by address; the record holds every
/// picture it names, so an address in it cannot come to name another picture while it is kept.
class FrameRecord {
public:
    void clear() {
        bytes_.clear();
        pictures_.clear();
    }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    /// @brief Equal bytes; the pictures held are named in them.
    bool operator==(const FrameRecord& other) const { return bytes_ == other.bytes_; }

    void add(float v) { raw(v); }
    void add(int v) { raw(v); }
    void add(std::uint64_t v) { raw(v); }
    void add(bool v) { raw(static_cast<unsigned char>(v ? 1 : 0)); }
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(Vec4 v) { add(v.x), add(v.y), add(v.z), add(v.w); }
    void add(const Mat4& m) {
        for (int c = 0; c < 4; ++c) add(m[c]);
    }
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    /// @brief The picture's address, and the picture kept alive with the record.
    void add(const BitmapPtr& picture);

    void add(const PictureGrade& g);
    void add(const FrameEnvironment& env);
    void add(const FrameLights& lights);
    void add(const DrawBatch& batch);
    void add(const RainDraw& rain);
    void add(const UiDrawCommand& command);

private:
    template <class T>
    void raw(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
    }

    std::vector<unsigned char> bytes_;
    std::vector<BitmapPtr> pictures_;
};

}  // namespace engine
