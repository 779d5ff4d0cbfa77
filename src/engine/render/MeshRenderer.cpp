#include "engine/render/MeshRenderer.hpp"

#include <algorithm>

namespace engine {

void MeshRenderer::setDetails(std::vector<Detail> details) {
    std::stable_sort(details.begin(), details.end(), [](const Detail& a, const Detail& b) { return a.from < b.from; });
    details_ = std::move(details);
    shapeChanged();
}

const MeshRenderer::Detail* MeshRenderer::detailAt(float distance) const {
    for (auto it = details_.rbegin(); it != details_.rend(); ++it)
        if (distance >= it->from) return &*it;
    return nullptr;
}

Bounds MeshRenderer::localBounds() const {
    if (!mesh_) return Bounds{};
    Bounds b = mesh_->bounds();
    for (const Detail& d : details_)
        if (d.mesh && !d.mesh->indices.empty()) {
            b.encapsulate(d.mesh->bounds().min);
            b.encapsulate(d.mesh->bounds().max);
        }
    return b;
}

}  // namespace engine
