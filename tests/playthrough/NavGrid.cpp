/*
 * Samples the physics world once into flat per-cell arrays, then answers walking questions from
 * those arrays alone, so a collider that moves afterwards is not noticed. The constructor settles
 * floor height, blocked cells and distance to walls, in that order, since each pass reads the one
 * before. Queries turn points into cells, look only at x and z, and lean on the bounds check
 * inside free() before they index an array. Searching runs over cell indices and turns back into
 * world points at the end. Only close() changes the grid later, through a separate mask.
 */
#include "playthrough/NavGrid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/physics/Physics.hpp"
#include "state/Vocabulary.hpp"

namespace vtest {

using engine::Vec3;

namespace {
// What stands in the way and what is stood on: scenery is on the default layer, floors and steps on
// the ground layer. Pages, batteries, doors, the player's own body and the map's edge walls are not
// obstacles here (the edge is kept off by the grid's own margin).
constexpr engine::LayerMask kSolid = engine::layerBit(vocab::kDefaultLayer) | engine::layerBit(vocab::kGroundLayer);
// The controller's radius is 0.35: a little more keeps the path off the bark.
constexpr float kBodyRadius = 0.38f;
// The controller climbs 0.3; a floor edge higher than that is a wall.
constexpr float kStep = 0.28f;
// Cap on the stored wall distance, and so also where the path's wall penalty fades to nothing.
constexpr int kWallReach = 4;
}  // namespace

// The margin comes off before the cells are counted: halfSize 50 with cellSize 0.5 gives half_
// 48.5 and 97 / 0.5 + 1 = 195 cells a side, centred from -48.5 to 48.5.
NavGrid::NavGrid(float halfSize, float cellSize, const std::function<float(float, float)>& groundHeight)
    : half_(halfSize - 1.5f), cell_(cellSize), n_(static_cast<int>(2.0f * (halfSize - 1.5f) / cellSize) + 1) {
    const auto cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_);
    floor_.assign(cells, 0.0f);
    free_.assign(cells, 0);
    closed_.assign(cells, 0);
    for (int iz = 0; iz < n_; ++iz)
        for (int ix = 0; ix < n_; ++ix) {
            const float x = -half_ + static_cast<float>(ix) * cell_, z = -half_ + static_cast<float>(iz) * cell_;
            const float ground = groundHeight(x, z);
            float floor = ground;
            engine::RaycastHit hit;
            // The ray starts 1.2 above the terrain and runs 2.5 down, so it finds floors from 1.2
            // above to 1.3 below it. On a miss the terrain height stands.
            if (engine::physics::raycast({x, ground + 1.2f, z}, {0, -1, 0}, hit, 2.5f, kSolid)) floor = hit.point.y;
            const auto i = static_cast<std::size_t>(index(ix, iz));
            floor_[i] = floor;
            // The lower sphere spans 0.40 to 1.16 above the floor and the upper 1.07 to 1.83,
            // overlapping so nothing slips between them. What stays under 0.40 does not block
            // here; stepOk judges height differences between cells instead.
            const bool blocked = engine::physics::checkSphere({x, floor + 0.4f + kBodyRadius, z}, kBodyRadius, kSolid) ||
                                 engine::physics::checkSphere({x, floor + 1.45f, z}, kBodyRadius, kSolid);
            free_[i] = blocked ? 0 : 1;
        }
    // Distance (in cells, up to a few) to the nearest blocked cell, so paths keep to the middle of gaps.
    wallDistance_.assign(cells, static_cast<unsigned char>(kWallReach));
    std::queue<int> frontier;
    for (int i = 0; i < static_cast<int>(cells); ++i)
        if (!free_[static_cast<std::size_t>(i)]) {
            wallDistance_[static_cast<std::size_t>(i)] = 0;
            frontier.push(i);
        }
    // Breadth-first from all blocked cells at once, so the first distance to reach a cell is its
    // smallest. Diagonals count as one, the same as straight neighbours.
    while (!frontier.empty()) {
        const int i = frontier.front();
        frontier.pop();
        const int d = wallDistance_[static_cast<std::size_t>(i)];
        // Cells at distance 3 are not expanded: their neighbours already hold the cap of 4.
        if (d + 1 >= kWallReach) continue;
        const int ix = i % n_, iz = i / n_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!inside(ix + dx, iz + dz)) continue;
                const auto j = static_cast<std::size_t>(index(ix + dx, iz + dz));
                if (wallDistance_[j] > d + 1) {
                    wallDistance_[j] = static_cast<unsigned char>(d + 1);
                    frontier.push(static_cast<int>(j));
                }
            }
    }
}

Vec3 NavGrid::centre(int ix, int iz) const {
    return {-half_ + static_cast<float>(ix) * cell_, floor_[static_cast<std::size_t>(index(ix, iz))],
            -half_ + static_cast<float>(iz) * cell_};
}

void NavGrid::cellOf(Vec3 p, int& ix, int& iz) const {
    // Rounds to the nearest centre, not down, because cells are centred on their sample points.
    ix = std::clamp(static_cast<int>(std::lround((p.x + half_) / cell_)), 0, n_ - 1);
    iz = std::clamp(static_cast<int>(std::lround((p.z + half_) / cell_)), 0, n_ - 1);
}

// Distance is counted from the cell under p, over a square, so a corner may lie further than
// reach. On a tie the first cell scanned wins; ix and iz are left untouched when nothing is found.
bool NavGrid::nearestFree(Vec3 p, int reach, int& ix, int& iz) const {
    int cx, cz;
    cellOf(p, cx, cz);
    float best = 1e9f;
    bool found = false;
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!free(cx + dx, cz + dz)) continue;
            const float d = static_cast<float>(dx * dx + dz * dz);
            if (d < best) {
                best = d;
                ix = cx + dx;
                iz = cz + dz;
                found = true;
            }
        }
    return found;
}

// Marks closed_ only: wallDistance_ is not recomputed, so paths may run right beside a closed cell
// without extra cost.
void NavGrid::close(Vec3 p, float radius) {
    for (int i : cellsNear(p, radius)) closed_[static_cast<std::size_t>(i)] = 1;
}

int NavGrid::freeCells() const {
    int count = 0;
    for (std::size_t i = 0; i < free_.size(); ++i) count += free_[i] && !closed_[i];
    return count;
}

std::vector<int> NavGrid::cellsNear(Vec3 p, float radius) const {
    std::vector<int> out;
    int cx, cz;
    cellOf(p, cx, cz);
    // Rounding up is enough even though p may sit half a cell off its cell's centre; the exact
    // distance is tested below.
    const int r = static_cast<int>(std::ceil(radius / cell_));
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx) {
            if (!free(cx + dx, cz + dz)) continue;
            const Vec3 c = centre(cx + dx, cz + dz);
            if (std::hypot(c.x - p.x, c.z - p.z) <= radius) out.push_back(index(cx + dx, cz + dz));
        }
    return out;
}

// Applies to drops as much as climbs, so a step is allowed both ways or neither. Both indices must
// already be on the grid.
bool NavGrid::stepOk(int a, int b) const {
    return std::abs(floor_[static_cast<std::size_t>(a)] - floor_[static_cast<std::size_t>(b)]) <= kStep;
}

bool NavGrid::walkable(Vec3 a, Vec3 b) const {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    // At least one step, so a equal to b does not divide by zero.
    const int steps = std::max(1, static_cast<int>(length / (cell_ * 0.5f)));
    int px, pz;
    cellOf(a, px, pz);
    for (int s = 1; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        int ix, iz;
        cellOf(a + (b - a) * t, ix, iz);
        // Compared with the previous sample's cell, so a long slope passes as long as each piece
        // is low enough. The cell under a is itself not tested.
        if (!free(ix, iz) || !stepOk(index(px, pz), index(ix, iz))) return false;
        // Off the wall's edge too: a straight line may graze a corner the cells allow.
        if (wallDistance_[static_cast<std::size_t>(index(ix, iz))] < 2 && s != steps) return false;
        px = ix;
        pz = iz;
    }
    return true;
}

std::vector<Vec3> NavGrid::path(Vec3 from, const std::vector<int>& goals) const {
    if (goals.empty()) return {};
    int sx, sz;
    // A body pressed against a wall can stand in a blocked cell, so the search starts from a free
    // one close by.
    if (!nearestFree(from, 4, sx, sz)) return {};
    const int start = index(sx, sz);
    const auto cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_);
    std::vector<unsigned char> isGoal(cells, 0);
    for (int g : goals) isGoal[static_cast<std::size_t>(g)] = 1;
    // The straight distance to the nearest goal: never more than the walk, so the path found is the shortest.
    auto heuristic = [&](int i) {
        const Vec3 c = centre(i % n_, i / n_);
        float best = 1e9f;
        for (int g : goals) {
            const Vec3 q = centre(g % n_, g / n_);
            best = std::min(best, std::hypot(q.x - c.x, q.z - c.z));
        }
        return best;
    };
    std::vector<float> cost(cells, 1e30f);
    std::vector<int> came(cells, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<std::size_t>(start)] = 0;
    open.push({heuristic(start), start});
    int reached = -1;
    while (!open.empty()) {
        const auto [f, i] = open.top();
        open.pop();
        const float g = cost[static_cast<std::size_t>(i)];
        // Improved cells are pushed again rather than updated in the queue, so an older entry with
        // a higher estimate is dropped here. The small tolerance absorbs float rounding.
        if (f > g + heuristic(i) + 1e-3f) continue;
        // Tested when taken out, not when pushed: only then is no cheaper way to a goal still
        // waiting.
        if (isGoal[static_cast<std::size_t>(i)]) {
            reached = i;
            break;
        }
        const int ix = i % n_, iz = i / n_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                if (!free(ix + dx, iz + dz)) continue;
                // No cutting a corner between two blocked cells.
                if (dx && dz && (!free(ix + dx, iz) || !free(ix, iz + dz))) continue;
                const int j = index(ix + dx, iz + dz);
                if (!stepOk(i, j)) continue;
                const float wall = static_cast<float>(kWallReach - wallDistance_[static_cast<std::size_t>(j)]);
                // Next to a wall (distance 1) a step costs 1 + 0.6 * 3 = 2.8 times its length, at
                // distance 4 just its length. The factor never falls below 1, which keeps the
                // straight-line estimate valid.
                const float step = cell_ * ((dx && dz) ? 1.4142f : 1.0f) * (1.0f + 0.6f * wall);
                const float ng = g + step;
                if (ng < cost[static_cast<std::size_t>(j)]) {
                    cost[static_cast<std::size_t>(j)] = ng;
                    came[static_cast<std::size_t>(j)] = i;
                    open.push({ng + heuristic(j), j});
                }
            }
    }
    if (reached < 0) return {};
    std::vector<Vec3> cellsPath;
    // The start keeps came at -1, which ends the walk back.
    for (int i = reached; i >= 0; i = came[static_cast<std::size_t>(i)]) cellsPath.push_back(centre(i % n_, i / n_));
    std::reverse(cellsPath.begin(), cellsPath.end());
    // Straightened: from each kept point, the farthest later point that is walkable in a line.
    std::vector<Vec3> out{from};
    std::size_t at = 0;
    while (at + 1 < cellsPath.size()) {
        std::size_t next = at + 1;
        // Tries the furthest point first, at most 40 cells ahead to bound the work. If none
        // passes, the next cell is taken, which the search already accepted.
        for (std::size_t k = std::min(cellsPath.size() - 1, at + 40); k > at + 1; --k)
            if (walkable(cellsPath[at], cellsPath[k])) {
                next = k;
                break;
            }
        out.push_back(cellsPath[next]);
        at = next;
    }
    // Begins with from itself, not its cell's centre; when the start cell is already a goal, that
    // is the only point.
    return out;
}

}  // namespace vtest
