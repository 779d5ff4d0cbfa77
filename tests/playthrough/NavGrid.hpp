#pragma once
// Where the scripted player can walk: a grid over the map, each cell asked of the live physics world
// (is there floor under it, is the body's height of it free of colliders), and A* over it. Doors
// count as open ground: the player opens them on its way.
#include <functional>
#include <vector>

#include "engine/core/Math.hpp"

namespace vtest {

class NavGrid {
public:
    /// @brief Samples the live world over -halfSize..halfSize on x and z; `groundHeight` is the map's
    /// terrain, the rays find floors that stand on it.
    NavGrid(float halfSize, float cellSize, const std::function<float(float, float)>& groundHeight);

    int size() const { return n_; }
    float cellSize() const { return cell_; }
    bool inside(int ix, int iz) const { return ix >= 0 && iz >= 0 && ix < n_ && iz < n_; }
    bool free(int ix, int iz) const { return inside(ix, iz) && free_[index(ix, iz)] && !closed_[index(ix, iz)]; }
    float floorAt(int ix, int iz) const { return floor_[index(ix, iz)]; }
    engine::Vec3 centre(int ix, int iz) const;
    /// @brief The cell under a point (clamped onto the grid).
    void cellOf(engine::Vec3 p, int& ix, int& iz) const;
    /// @brief The free cell nearest to the point, within `reach` cells; false when none.
    bool nearestFree(engine::Vec3 p, int reach, int& ix, int& iz) const;
    /// @brief Closes the cells within `radius` of a point for good (something the samples missed).
    void close(engine::Vec3 p, float radius);
    /// @brief Walking straight from a to b stays on free cells with no step too high.
    bool walkable(engine::Vec3 a, engine::Vec3 b) const;

    /// @brief A* from the cell under `from` to the cheapest of `goals` (cells), keeping off walls where
    /// it can. The path's points, from start to goal, straightened; empty when no goal is reachable.
    std::vector<engine::Vec3> path(engine::Vec3 from, const std::vector<int>& goals) const;
    /// @brief Free cells whose centres lie within `radius` of the point.
    std::vector<int> cellsNear(engine::Vec3 p, float radius) const;
    int index(int ix, int iz) const { return iz * n_ + ix; }
    int freeCells() const;

private:
    bool stepOk(int a, int b) const;

    float half_, cell_;
    int n_;
    std::vector<float> floor_;
    std::vector<unsigned char> free_, closed_;
    std::vector<unsigned char> wallDistance_;  // cells to the nearest blocked cell, up to a few
};

}  // namespace vtest
