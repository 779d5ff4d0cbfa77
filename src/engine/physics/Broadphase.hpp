#pragma once
// Finds the colliders near a box or along a ray: a flat grid of cells over x and z. A forest stands
// still, so a body is only re-filed when its box leaves the cells it was filed in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::physics_detail {

/// Where a body is filed: its cell range, or the loose list (too big for cells, or outside the grid).
struct BroadphaseEntry {
    Vec3 lo{0}, hi{0};  // the body's world box; set it before Broadphase::place
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    int looseSlot = -1;
    std::size_t allSlot = 0;
    bool filed = false;
    bool outside = false;  // loose only because the grid does not reach it
    std::uint32_t stamp = 0;
};

/// T is the body type: it must have a `BroadphaseEntry broad` member.
template <class T>
class Broadphase {
public:
    /// Files `b` under its box (b.broad.lo, b.broad.hi), or re-files it after the box changed.
    void place(T& b);
    void remove(T& b);
    std::size_t size() const { return all_.size(); }

    /// Calls f(T&) once for each body whose box overlaps [lo, hi].
    template <class F>
    void query(Vec3 lo, Vec3 hi, F&& f);
    /// Calls f(T&) once for each body whose cells the ray o + d·t (0 <= t <= reach) crosses: loose bodies
    /// first, then cell by cell outward. f may shorten `reach`; cells beyond it are not visited.
    template <class F>
    void ray(Vec3 o, Vec3 d, float& reach, F&& f);

private:
    // Wider than this a body stays loose: filing a big floor in hundreds of cells costs more than one box
    // test per query.
    static constexpr float kBigBody = 32.0f;
    // About a walker's reach across: a query then meets few bodies it has to turn away (each one a cache miss).
    static constexpr float kMinCell = 2.0f;
    static constexpr int kMaxCellsPerAxis = 256;

    static bool fileable(const BroadphaseEntry& e) {
        return e.hi.x - e.lo.x <= kBigBody && e.hi.z - e.lo.z <= kBigBody && std::isfinite(e.lo.x) &&
               std::isfinite(e.lo.z) && std::isfinite(e.hi.x) && std::isfinite(e.hi.z);
    }
    bool cellRange(const BroadphaseEntry& e, int& x0, int& z0, int& x1, int& z1) const {
        if (nx_ == 0) return false;
        const float fx0 = (e.lo.x - originX_) * invCell_, fx1 = (e.hi.x - originX_) * invCell_;
        const float fz0 = (e.lo.z - originZ_) * invCell_, fz1 = (e.hi.z - originZ_) * invCell_;
        if (!(fx0 >= 0 && fz0 >= 0 && fx1 < static_cast<float>(nx_) && fz1 < static_cast<float>(nz_))) return false;
        x0 = static_cast<int>(fx0), z0 = static_cast<int>(fz0), x1 = static_cast<int>(fx1), z1 = static_cast<int>(fz1);
        return true;
    }
    void file(T& b);
    void unfile(T& b);
    void rebuild();
    // Bodies beyond the grid are tested by every query: once there are more than a few, lay the grid out
    // again over everyone (a scene load files everything before the first query).
    void refreshGrid() {
        if (outside_ > 4 + all_.size() / 256) rebuild();
    }
    std::uint32_t nextStamp() {
        if (++stamp_ == 0) {
            for (T* b : all_) b->broad.stamp = 0;
            stamp_ = 1;
        }
        return stamp_;
    }
    std::vector<T*>& cell(int x, int z) { return cells_[static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x)]; }

    float cellSize_ = kMinCell;
    float invCell_ = 1 / kMinCell;  // cells are found by multiplying, the same way everywhere
    float originX_ = 0, originZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<T*>> cells_;
    std::vector<T*> loose_;
    std::vector<T*> all_;  // every filed body, for a rebuild
    std::size_t outside_ = 0;
    std::uint32_t stamp_ = 0;
};

template <class T>
void Broadphase<T>::file(T& b) {
    BroadphaseEntry& e = b.broad;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    const bool small = fileable(e);
    if (small && cellRange(e, x0, z0, x1, z1)) {
        e.x0 = x0, e.z0 = z0, e.x1 = x1, e.z1 = z1;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cell(x, z).push_back(&b);
        return;
    }
    e.x0 = e.z0 = 0;
    e.x1 = e.z1 = -1;
    e.looseSlot = static_cast<int>(loose_.size());
    e.outside = small;
    if (small) ++outside_;
    loose_.push_back(&b);
}

template <class T>
void Broadphase<T>::unfile(T& b) {
    BroadphaseEntry& e = b.broad;
    if (e.looseSlot >= 0) {
        T* last = loose_.back();
        loose_[static_cast<std::size_t>(e.looseSlot)] = last;
        last->broad.looseSlot = e.looseSlot;
        loose_.pop_back();
        if (e.outside) --outside_;
        e.outside = false;
        e.looseSlot = -1;
        return;
    }
    for (int z = e.z0; z <= e.z1; ++z) {
        for (int x = e.x0; x <= e.x1; ++x) {
            auto& c = cell(x, z);
            auto it = std::find(c.begin(), c.end(), &b);
            if (it == c.end()) continue;
            *it = c.back();
            c.pop_back();
        }
    }
}

template <class T>
void Broadphase<T>::place(T& b) {
    BroadphaseEntry& e = b.broad;
    if (!e.filed) {
        e.filed = true;
        e.allSlot = all_.size();
        all_.push_back(&b);
    } else {
        int x0, z0, x1, z1;
        // Still in the same cells: the common case for a walking character and for everything that stands.
        if (e.looseSlot < 0 && fileable(e) && cellRange(e, x0, z0, x1, z1) && x0 == e.x0 && z0 == e.z0 &&
            x1 == e.x1 && z1 == e.z1)
            return;
        // Big and loose it stays loose wherever it goes.
        if (e.looseSlot >= 0 && !e.outside && !fileable(e)) return;
        unfile(b);
    }
    file(b);
}

template <class T>
void Broadphase<T>::remove(T& b) {
    BroadphaseEntry& e = b.broad;
    if (!e.filed) return;
    unfile(b);
    e.filed = false;
    T* last = all_.back();
    all_[e.allSlot] = last;
    last->broad.allSlot = e.allSlot;
    all_.pop_back();
}

template <class T>
void Broadphase<T>::rebuild() {
    float minX = std::numeric_limits<float>::infinity(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (T* b : all_) {
        const BroadphaseEntry& e = b->broad;
        if (!fileable(e)) continue;
        minX = std::min(minX, e.lo.x), minZ = std::min(minZ, e.lo.z);
        maxX = std::max(maxX, e.hi.x), maxZ = std::max(maxZ, e.hi.z);
    }
    for (auto& c : cells_) c.clear();
    loose_.clear();
    outside_ = 0;
    if (minX <= maxX) {
        // Room to walk out a little before the next rebuild.
        const float margin = std::max(16.0f, 0.25f * std::max(maxX - minX, maxZ - minZ));
        minX -= margin, minZ -= margin, maxX += margin, maxZ += margin;
        cellSize_ = std::max(kMinCell, std::max(maxX - minX, maxZ - minZ) / static_cast<float>(kMaxCellsPerAxis));
        invCell_ = 1 / cellSize_;
        originX_ = minX, originZ_ = minZ;
        nx_ = std::min(kMaxCellsPerAxis, static_cast<int>(std::ceil((maxX - minX) / cellSize_)) + 1);
        nz_ = std::min(kMaxCellsPerAxis, static_cast<int>(std::ceil((maxZ - minZ) / cellSize_)) + 1);
    } else {
        nx_ = nz_ = 0;
    }
    cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_));
    for (T* b : all_) {
        b->broad.looseSlot = -1;
        b->broad.outside = false;
        file(*b);
    }
}

template <class T>
template <class F>
void Broadphase<T>::query(Vec3 lo, Vec3 hi, F&& f) {
    refreshGrid();
    const std::uint32_t stamp = nextStamp();
    auto visit = [&](T* b) {
        BroadphaseEntry& e = b->broad;
        if (e.stamp == stamp) return;
        e.stamp = stamp;
        if (e.lo.x <= hi.x && e.hi.x >= lo.x && e.lo.y <= hi.y && e.hi.y >= lo.y && e.lo.z <= hi.z && e.hi.z >= lo.z)
            f(*b);
    };
    // By index: loose bodies are few, and f must not file or remove anything.
    for (std::size_t i = 0; i < loose_.size(); ++i) visit(loose_[i]);
    if (nx_ == 0) return;
    const float fx0 = (lo.x - originX_) * invCell_, fx1 = (hi.x - originX_) * invCell_;
    const float fz0 = (lo.z - originZ_) * invCell_, fz1 = (hi.z - originZ_) * invCell_;
    if (!(fx1 >= 0 && fz1 >= 0 && fx0 < static_cast<float>(nx_) && fz0 < static_cast<float>(nz_))) return;
    const int x0 = std::max(0, static_cast<int>(fx0)), z0 = std::max(0, static_cast<int>(fz0));
    const int x1 = std::min(nx_ - 1, static_cast<int>(fx1)), z1 = std::min(nz_ - 1, static_cast<int>(fz1));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (T* b : cell(x, z)) visit(b);
}

template <class T>
template <class F>
void Broadphase<T>::ray(Vec3 o, Vec3 d, float& reach, F&& f) {
    refreshGrid();
    const std::uint32_t stamp = nextStamp();
    auto visit = [&](T* b) {
        BroadphaseEntry& e = b->broad;
        if (e.stamp == stamp) return;
        e.stamp = stamp;
        f(*b);
    };
    for (std::size_t i = 0; i < loose_.size(); ++i) visit(loose_[i]);
    if (nx_ == 0) return;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    // The stretch of the ray over the grid, in x and z.
    float t0 = 0, t1 = reach;
    const float lo[2] = {originX_, originZ_};
    const float hi[2] = {originX_ + static_cast<float>(nx_) * cellSize_, originZ_ + static_cast<float>(nz_) * cellSize_};
    const float po[2] = {o.x, o.z}, pd[2] = {d.x, d.z};
    for (int i = 0; i < 2; ++i) {
        if (pd[i] == 0) {
            if (po[i] < lo[i] || po[i] > hi[i]) return;
            continue;
        }
        float a = (lo[i] - po[i]) / pd[i], b = (hi[i] - po[i]) / pd[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a), t1 = std::min(t1, b);
        if (!(t0 <= t1)) return;
    }
    const float ex = (o.x + d.x * t0 - originX_) * invCell_, ez = (o.z + d.z * t0 - originZ_) * invCell_;
    int ix = std::clamp(static_cast<int>(std::floor(ex)), 0, nx_ - 1);
    int iz = std::clamp(static_cast<int>(std::floor(ez)), 0, nz_ - 1);
    const int sx = d.x > 0 ? 1 : -1, sz = d.z > 0 ? 1 : -1;
    const float dx = d.x != 0 ? cellSize_ / std::abs(d.x) : kNever, dz = d.z != 0 ? cellSize_ / std::abs(d.z) : kNever;
    float nextX = d.x != 0 ? (originX_ + static_cast<float>(ix + (sx > 0)) * cellSize_ - o.x) / d.x : kNever;
    float nextZ = d.z != 0 ? (originZ_ + static_cast<float>(iz + (sz > 0)) * cellSize_ - o.z) / d.z : kNever;
    float enter = t0;
    for (;;) {
        if (enter > reach) return;
        for (T* b : cell(ix, iz)) visit(b);
        if (nextX < nextZ) {
            enter = nextX;
            nextX += dx;
            ix += sx;
            if (ix < 0 || ix >= nx_) return;
        } else {
            if (nextZ == kNever) return;
            enter = nextZ;
            nextZ += dz;
            iz += sz;
            if (iz < 0 || iz >= nz_) return;
        }
        if (enter > t1) return;
    }
}

}  // namespace engine::physics_detail
