#pragma once
// The race scene through bare GL ES 3: one program written for this scene alone (the engine's lighting
// and fog, nothing else), static buffers made once, and per frame a clear, the boxes and the ground.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Gl.hpp"

namespace peer {

class RawLoop {
public:
    /// @brief Instanced: all boxes in one draw from a buffer of model matrices. Otherwise one draw a box
    /// with its matrix as a uniform, as the plainest hand-written loop would.
    explicit RawLoop(bool instanced);
    ~RawLoop();
    RawLoop(const RawLoop&) = delete;
    RawLoop& operator=(const RawLoop&) = delete;

    bool ok() const { return program_ != 0; }
    /// @brief Draws one frame into the window's framebuffer from this view (no swap).
    void draw(const engine::Mat4& view);
    int drawCalls() const { return instanced_ ? 2 : static_cast<int>(boxModels_.size()) + 1; }
    int triangles() const;

private:
    bool instanced_;
    GLuint program_ = 0;
    GLint locViewProj_ = -1, locModel_ = -1, locCam_ = -1, locDir_ = -1, locColor_ = -1;
    GLuint boxVao_ = 0, boxVbo_ = 0, boxIbo_ = 0, instanceVbo_ = 0;
    GLuint groundVao_ = 0, groundVbo_ = 0, groundIbo_ = 0;
    GLsizei boxIndices_ = 0, groundIndices_ = 0;
    std::vector<engine::Mat4> boxModels_;
};

}  // namespace peer
