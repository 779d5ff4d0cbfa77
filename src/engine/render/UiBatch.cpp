/*
 * Collects interface quads on the CPU and draws them in the order they were queued. quad() appends
 * vertices, flush() assigns those added since the previous flush to a texture, and submit()
 * uploads everything and draws run by run. init() has to come before the first submit() that has
 * runs, because it supplies the program and the vertex array.
 */
#include "engine/render/UiBatch.hpp"

#include "engine/render/GlProgram.hpp"

namespace engine {

void setUiVertexLayout() {
    // Eight floats a vertex, 32 bytes: position at byte 0, texel at 8, colour at 16.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
}

void UiBatch::init(GlProgram& program) {
    program_ = &program;
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    // The attribute pointers capture the buffer bound at that moment, so this bind must precede
    // the layout call.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    setUiVertexLayout();
    glBindVertexArray(0);
}

void UiBatch::quad(PixelRect r, Vec4 uv, Vec4 c) {
    // Here y grows upwards, so y1 is the top edge.
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // v runs down the picture: the top edge of the rectangle takes v0.
    const float v[6][4] = {{x0, y0, uv.x, uv.w}, {x1, y0, uv.z, uv.w}, {x1, y1, uv.z, uv.y},
                           {x0, y0, uv.x, uv.w}, {x1, y1, uv.z, uv.y}, {x0, y1, uv.x, uv.y}};
    for (const auto& p : v) uiVerts_.insert(uiVerts_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
}

void UiBatch::flush(GLuint tex, UiTexels texels) {
    const std::size_t end = uiVerts_.size() / 8;
    // Counted in vertices: three quads are 144 floats, or 18 vertices, so the next run starts at
    // 18. A flush with nothing new adds no run.
    if (end > uiRunStart_) uiRuns_.push_back({tex, texels, uiRunStart_, end - uiRunStart_});
    uiRunStart_ = end;
}

void UiBatch::submit() {
    // Vertices that no flush() has closed are dropped, not carried into the next frame.
    if (uiRuns_.empty()) {
        uiVerts_.clear();
        uiRunStart_ = 0;
        return;
    }
    // One upload for the whole list, then a draw per texture: a buffer orphaned for every texture
    // change made a software driver keep dozens of copies a frame.
    GlProgram& ui_ = *program_;
    ui_.use();
    ui_.set("uScreen", Vec2(static_cast<float>(windowW_), static_cast<float>(windowH_)));
    ui_.set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)), uiVerts_.data(),
                 GL_STREAM_DRAW);
    // No texel kind is -1, so the first run sets the uniform; later ones set it only on a change.
    int texels = -1;
    for (const UiRun& r : uiRuns_) {
        if (static_cast<int>(r.texels) != texels) {
            texels = static_cast<int>(r.texels);
            ui_.set("uGlyphs", texels);
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    }
    glBindVertexArray(0);
    uiVerts_.clear();
    uiRuns_.clear();
    uiRunStart_ = 0;
}

}  // namespace engine
