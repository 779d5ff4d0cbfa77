#pragma once
// The interface's vertices for one frame, gathered into runs of one texture each and drawn with one
// upload. Internal to engine/render.
#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/render/Gl.hpp"

namespace engine {

class GlProgram;

/// @brief What an interface texture holds (the ui shader's uGlyphs): colour, glyph coverage or grey, both in red.
enum class UiTexels { Colour = 0, Glyphs = 1, Grey = 2, GammaColour = 3 };

/// @brief Sets the bound vertex array to the interface's vertex: position, texel, colour.
void setUiVertexLayout();

class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// @brief Makes the vertex buffer; the runs are drawn with `program`, the interface's.
    void init(GlProgram& program);
    /// @brief The window's size in pixels, which the vertices are given in.
    void setScreen(int windowW, int windowH) {
        windowW_ = windowW;
        windowH_ = windowH;
    }
    /// @brief A rectangle with texels `uv` (u0, v0, u1, v1) tinted by `color`.
    void quad(PixelRect r, Vec4 uv, Vec4 color);
    /// @brief Closes the run of vertices since the last one: drawn with `tex` at the next submit().
    void flush(GLuint tex, UiTexels texels);
    /// @brief Draws every closed run and empties the batch.
    void submit();

private:
    struct UiRun {
        GLuint texture;
        UiTexels texels;
        std::size_t first, count;  ///< in vertices
    };
    GlProgram* program_ = nullptr;
    int windowW_ = 0, windowH_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    std::vector<float> uiVerts_;
    std::vector<UiRun> uiRuns_;
    std::size_t uiRunStart_ = 0;
};

}  // namespace engine
