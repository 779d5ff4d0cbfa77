#include "engine/render/WorldTargets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/UiBatch.hpp"

namespace engine {

WorldTargets::~WorldTargets() {
    releaseTargets();
    glDeleteBuffers(1, &copyVbo_);
    glDeleteVertexArrays(1, &copyVao_);
}

void WorldTargets::init(GlProgram& copyProgram, DeferredProgram (&gradePrograms)[4]) {
    copyProgram_ = &copyProgram;
    gradePrograms_ = gradePrograms;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // The world's copy onto the window goes through the interface's program rather than one of its own
    // (a linked program holds about a megabyte of a software driver's memory): drawn with uScreen (1, 1)
    // this is the triangle (-1, -1), (3, -1), (-1, 3), each pixel centre reading its own place in the
    // picture, and a white vertex colour leaves the texel as it is.
    const float copyTriangle[3 * 8] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 0, 2, 0, 1, 1, 1, 1, 0, 2, 0, 2, 1, 1, 1, 1};
    glGenVertexArrays(1, &copyVao_);
    glGenBuffers(1, &copyVbo_);
    glBindVertexArray(copyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, copyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(copyTriangle), copyTriangle, GL_STATIC_DRAW);
    setUiVertexLayout();
    glBindVertexArray(0);
}

void WorldTargets::releaseTargets() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (pictureTex_) glDeleteTextures(1, &pictureTex_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = pictureTex_ = 0;
}

bool WorldTargets::makeTargets(std::string& why) {
    auto complete = [&](const char* what) {
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        why = std::string("the ") + what + " framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    };
    // The texture the window's copy reads: scaled by its filter, or texel for pixel at the window's size.
    glGenTextures(1, &pictureTex_);
    glBindTexture(GL_TEXTURE_2D, pictureTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, targetW_, targetH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = targetW_ == windowW_ && targetH_ == windowH_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, targetW_, targetH_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTex_, 0);
    }
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, targetW_, targetH_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    bool ok = complete("scene");
    if (ok && samples_ > 0) {
        // GLES and WebGL2 resolve multisampled pixels only into a buffer of the same size and format,
        // and the window's format is not ours to choose (a browser page has no alpha): resolve into our
        // own copy, which the window's copy then scales.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTex_, 0);
        ok = complete("resolve");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool WorldTargets::targetsReachWindow(std::string& why) {
    // Errors left by earlier calls are not this check's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // The whole path to the window once, as a frame takes it; the frame about to be drawn covers it.
    // A device that refuses a step says so here. (No read-back: a browser reports the stall it
    // costs as a warning.)
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, targetW_, targetH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present();
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        why = "the copy to the window fails (GL error " + std::to_string(err) + ")";
        return false;
    }
    return true;
}

void WorldTargets::makeCheckedTargets() {
    const int asked = samples_;
    std::string firstWhy;
    for (;;) {
        std::string why;
        if (makeTargets(why) && targetsReachWindow(why)) break;
        releaseTargets();
        if (firstWhy.empty()) firstWhy = why;
        if (samples_ > 0) {
            // Fewer samples, then none; later requests stay at what worked.
            samples_ = samples_ > 2 ? samples_ / 2 : 0;
            sampleCeiling_ = samples_;
            continue;
        }
        if (windowHasDepthBuffer_) {
            // The last way that keeps the world on screen: draw it straight into the window, at its size,
            // from now on.
            onlyDirect_ = true;
            direct_ = true;
            targetW_ = windowW_;
            targetH_ = windowH_;
            debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy +
                     "; drawing the world straight into the window");
            return;
        }
        debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy +
                 ", and no way around it was found");
        std::string ignored;
        makeTargets(ignored);
        return;
    }
    if (samples_ != asked)
        debugLog("Renderer: at " + std::to_string(asked) + " samples " + firstWhy + "; drawing with " +
                 std::to_string(samples_));
}

void WorldTargets::queryWindowDepth() {
    // Asked when a camera first draws, not at start-up: the question makes a software driver set up the
    // window's buffers (over a millisecond), which the menu's first frame, with no camera, does not need.
    windowDepthKnown_ = true;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0, windowSamples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    bool queried = glGetError() == GL_NO_ERROR;
    windowHasDepthBuffer_ = queried && depthBits >= 16;
    windowHasDepth_ = windowHasDepthBuffer_ && windowSamples == 0;
}

void WorldTargets::prepare(int windowW, int windowH, float renderScale, int samples, const PictureGrade& grade,
                           float gamma) {
    // The window's own depth buffer lets a frame with no resolve and no scaling skip the copy, unless
    // the copy has a grade or a gamma to apply.
    if (!windowDepthKnown_) queryWindowDepth();
    grade_ = grade;
    gamma_ = gamma;
    const bool plain = gamma == 1.0f;
    if (onlyDirect_ && !plain && !gammaRefusedSaid_) {
        gammaRefusedSaid_ = true;
        engine::debugLog("Renderer: this window takes no copy of the world, so the picture's gamma is not applied");
    }
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * renderScale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * renderScale)));
    // The device may allow fewer samples than asked for: take the highest it has, and never more than
    // a check on this device has found to work.
    int s = std::clamp(samples, 0, std::min(maxSamples_, sampleCeiling_));
    if (s == 1) s = 0;
    windowW_ = windowW;
    windowH_ = windowH;
    bool direct = onlyDirect_ || (plain && grade.neutral() && windowHasDepth_ && s == 0 && w == windowW && h == windowH);
    if (onlyDirect_) {
        w = windowW;
        h = windowH;
        s = 0;
    }
    if (w != askedW_ || h != askedH_ || s != askedSamples_ || direct != askedDirect_) {
        releaseTargets();
        askedW_ = targetW_ = w;
        askedH_ = targetH_ = h;
        askedSamples_ = samples_ = s;
        askedDirect_ = direct_ = direct;
        if (!direct_) makeCheckedTargets();
    }
}

void WorldTargets::bindWorld() {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, targetW_, targetH_);
}

void WorldTargets::clearWindow(Vec4 color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void WorldTargets::present() {
    if (direct_) return;
    if (samples_ > 0 && resolveFbo_) {
        // The resolve: same size, same format, no scaling (the only kind GLES and WebGL2 accept).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A grade the device cannot build leaves the picture plain rather than black.
    DeferredProgram* grading =
        grade_.neutral() || !gradePrograms_
            ? nullptr
            : &gradePrograms_[(grade_.fringe > 0 ? kFringed : 0) | (gamma_ != 1.0f ? kGamma : 0)];
    const bool graded = grading && grading->ready();
    GlProgram& copy = graded ? grading->program : *copyProgram_;
    copy.use();
    copy.set("uScreen", Vec2(1.0f));
    copy.set("uTex", 0);
    if (graded) {
        copy.set("uGrade", Vec4(grade_.vignette, grade_.edge, grade_.grain, grade_.fringe));
        // The grain's pattern slides by a fixed odd step each frame, so it never stands still and never
        // repeats within a couple of seconds.
        const float seed = static_cast<float>(((grade_.grainFrame % 97) + 97) % 97) * 5.588238f;
        copy.set("uGradeShift", Vec4(grade_.shift.x, grade_.shift.y, seed,
                                     static_cast<float>(windowW_) / static_cast<float>(std::max(windowH_, 1))));
        copy.set("uWindow", Vec2(static_cast<float>(windowW_), static_cast<float>(windowH_)));
        copy.set("uExponent", 1.0f / gamma_);
    } else if (gamma_ == 1.0f) {
        copy.set("uGlyphs", static_cast<int>(UiTexels::Colour));
    } else {
        copy.set("uGlyphs", static_cast<int>(UiTexels::GammaColour));
        copy.set("uExponent", 1.0f / gamma_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictureTex_);
    glBindVertexArray(copyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
