#include "engine/render/MeshRenderer.hpp"

#include <algorithm>

namespace engine {

MeshRenderer::DetailList MeshRenderer::detailList(std::vector<Detail> details) {
    std::stable_sort(details.begin(), details.end(), [](const Detail& a, const Detail& b) { return a.from < b.from; });
    return std::make_shared<const std::vector<Detail>>(std::move(details));
}

void MeshRenderer::setDetails(DetailList details) {
    details_ = details && !details->empty() ? std::move(details) : nullptr;
    shapeChanged();
}

const std::vector<MeshRenderer::Detail>& MeshRenderer::details() const {
    static const std::vector<Detail> none;
    return details_ ? *details_ : none;
}

const MeshRenderer::Detail* MeshRenderer::detailAt(float distance) const {
    const std::vector<Detail>& list = details();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (distance >= it->from) return &*it;
    return nullptr;
}

Bounds MeshRenderer::localBounds() const {
    if (!mesh_) return Bounds{};
    Bounds b = mesh_->bounds();
    for (const Detail& d : details())
        if (d.mesh && d.mesh->indexCount() > 0) {
            b.encapsulate(d.mesh->bounds().min);
            b.encapsulate(d.mesh->bounds().max);
        }
    return b;
}

}  // namespace engine
