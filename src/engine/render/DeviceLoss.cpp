// Losing the GL device and making it again: a browser's WebGL context can be taken away at any
// moment (memory pressure, a GPU reset, a phone's driver update) and given back empty.
#include "engine/core/Log.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void Renderer::loseDevice() {
    if (!gl_) return;
    // Every id the device holds names an object of the context that is gone; on a lost context the
    // deletes do nothing, so letting the device go leaves nothing behind to mistake for a new object.
    gl_.reset();
    debugLog("Renderer: the GL context is lost; drawing nothing until it is back");
}

bool Renderer::restoreDevice() {
    if (gl_) gl_.reset();
    if (!initDevice(assetDir_, programCacheDir_)) return false;
    ++restores_;
    debugLog("Renderer: the GL context is back; programs, buffers and targets made again");
    return true;
}

}  // namespace engine
