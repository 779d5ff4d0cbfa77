#pragma once
// The flashlight's shadow map: a depth texture the lit shader compares against, and the state its pass
// draws with. Internal to engine/render.
#include "engine/render/Gl.hpp"

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// @brief Makes the map `size` texels square (made on the first size above zero; zero keeps it as it is).
    void resize(int size);
    /// @brief A map to draw into has been made.
    bool made() const { return shadowFbo_ != 0; }
    /// @brief The depth texture, 0 before one is made.
    GLuint depth() const { return shadowDepth_; }
    int size() const { return shadowSize_; }
    /// @brief Binds and clears the map and sets the depth and face state its casters are drawn with.
    void beginPass();

private:
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    int shadowSize_ = 0;
};

}  // namespace engine
