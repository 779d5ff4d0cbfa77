// Scenes whose content is still to come: each shows an empty, named scene so loads work end to end.
#include "content/Scenes.hpp"

namespace content {

void buildDesert(engine::Scene& scene) { scene.createObject("Desert Root"); }
void buildFarming(engine::Scene& scene) { scene.createObject("Farming Root"); }

}  // namespace content
