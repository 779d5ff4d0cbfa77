#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/FrameRecord.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/SpriteRenderer.hpp"

#ifndef VANTOR_ASSET_DIR
#define VANTOR_ASSET_DIR "assets"
#endif

namespace engine {

const QualityLevel Renderer::kQualityLevels[3] = {
    // renderScale, softwareRenderScale, spotShadows, rainShare, antiAliasing, shadowMapSize, pictureTexture
    {0.6f, 0.6f, false, 0.35f, 0, 0, false},
    {0.85f, 0.7f, false, 0.65f, 2, 0, true},
    {1.0f, 0.7f, true, 1.0f, 8, 512, true},
};

// Tiled copies of wide meshes, made once per mesh (and again when it changes).
struct MeshTileCache {
    struct Entry {
        // Weak, so the cache does not keep a mesh alive that the scene has dropped.
        std::weak_ptr<const Mesh> owner;
        unsigned version;
        // Null for a mesh that is not split; makeBatches then draws it whole.
        std::shared_ptr<const TiledMesh> tiled;
    };
    std::unordered_map<const Mesh*, Entry> entries;
    bool keepCopies = false;  ///< the device may be lost: deviceOnly meshes keep their vertices

    const TiledMesh* of(const MeshPtr& mesh) {
        auto it = entries.find(mesh.get());
        if (it == entries.end() || it->second.owner.expired() || it->second.version != mesh->version()) {
            Entry e{mesh, mesh->version(), tileMesh(*mesh)};
            // Only the tiled copy is drawn from now on: a deviceOnly mesh lets go of its own vertices.
            if (e.tiled && mesh->deviceOnly && !keepCopies) mesh->releaseVertices();
            it = entries.insert_or_assign(mesh.get(), std::move(e)).first;
        }
        return it->second.tiled.get();
    }
    void forgetUnused() { std::erase_if(entries, [](const auto& kv) { return kv.second.owner.expired(); }); }
};

Renderer::Renderer() : font_(std::make_unique<Font>()), tiles_(std::make_unique<MeshTileCache>()) {}

Renderer::~Renderer() {
    // Components may outlive the renderer (the engine's scenes go after it): cut their links.
    for (Drawable* d : drawables_) d->renderer_ = nullptr;
    for (Light* l : lights_) l->renderer_ = nullptr;
    for (ParticleSystem* p : particles_) p->renderer_ = nullptr;
    if (Engine::hasCurrent()) Engine::current().withdraw<Renderer>(*this);
}

std::string Renderer::defaultAssetDirectory() { return VANTOR_ASSET_DIR; }

void Renderer::setKeepDeviceCopies(bool on) {
    keepDeviceCopies_ = on;
    tiles_->keepCopies = on;
    if (gl_) gl_->keepCopies = on;
}

int Renderer::programsFromCache() const { return gl_ ? gl_->programsLoaded() : 0; }
int Renderer::programsKept() const { return gl_ ? gl_->programsKept() : 0; }

bool Renderer::initDevice(const std::string& assetDir, const std::string& programCacheDir) {
    assetDir_ = assetDir;
    programCacheDir_ = programCacheDir;
    auto dev = std::make_unique<GlDevice>();
    dev->keepCopies = keepDeviceCopies_;
    std::string error;
    if (!dev->init(assetDir, error, programCacheDir)) {
        lastError_ = error;
        debugLog("Renderer: " + error + "; drawing nothing");
        return false;
    }
    softwareDevice_ = SampleBudget::isSoftwareRenderer(dev->rendererName());
    gl_ = std::move(dev);
    fontTried_ = false;
    budgetStarted_ = false;
    // A new device has drawn nothing yet: whatever the window shows is no frame of its own.
    if (shown_) shown_->clear();
    return true;
}

void Renderer::setQualityLevel(int level) {
    if (level < 0 || level > 2) return;
    // A level asked for outright is the player's (or a test's) own: the device's pick never overrides it.
    levelFit_.cancel();
    quality_ = level;
    renderScale_ = 0;
    antiAliasing_ = kQualityLevels[level].antiAliasing;
    levelSamples_ = true;
    budgetStarted_ = false;
    scaleStarted_ = false;
}

void Renderer::fitLevelToDevice(std::string_view gpuName) {
    levelFit_.start(gpuName);
    if (!gpuName.empty()) debugLog("Renderer: the GPU says it is \"" + std::string(gpuName) + "\"");
}

void Renderer::setScaleFitting(bool on) {
    scaleFitting_ = on;
    scaleStarted_ = false;
}

void Renderer::onBackground(bool away) {
    // The first frame back spans the whole time away: it says nothing of the device.
    if (!away) {
        // Back from the background the window is drawn again, whatever it kept.
        if (shown_) shown_->clear();
        levelFit_.settleAgain();
        scaleBudget_.settleAgain();
        budgetStarted_ = false;
    }
}

float Renderer::renderScale() const {
    if (renderScale_ > 0) return renderScale_;
    const float level = softwareDevice_ ? quality().softwareRenderScale : quality().renderScale;
    return scaleFitting_ && scaleStarted_ ? std::min(level, scaleBudget_.share()) : level;
}

float Renderer::scaleToUse() {
    // The samples step down first: they cost more a pixel than the pixels themselves.
    if (!scaleFitting_ || renderScale_ > 0 || (levelSamples_ && budget_.probing())) return renderScale();
    if (!scaleStarted_) {
        scaleStarted_ = true;
        scaleBudget_.reset(softwareDevice_ ? quality().softwareRenderScale : quality().renderScale);
        return renderScale();
    }
    if (scaleBudget_.onFrame(Engine::current().time().realDeltaTime * 1000.0f))
        debugLog("Renderer: frames over " + std::to_string(static_cast<int>(ScaleBudget::kBudgetMs)) +
                 " ms; the world is now drawn at " + std::to_string(static_cast<int>(scaleBudget_.share() * 100.0f + 0.5f)) +
                 " % of the window's pixels");
    return renderScale();
}

void Renderer::setRenderScale(float share) { renderScale_ = std::clamp(share, 0.25f, 1.0f); }

void Renderer::setAntiAliasing(int samples) {
    antiAliasing_ = std::clamp(samples, 0, 16);
    // From here samplesToUse() returns the explicit count and the frame-time budget no longer
    // lowers it.
    levelSamples_ = false;
}

// Needs both a device and a current engine; render() calls it only after checking for them.
int Renderer::samplesToUse() {
    if (!levelSamples_) return antiAliasing_;
    // The first call after a change of level or device only seeds the budget, with no more samples
    // than the device offers. That frame's time is not judged.
    if (!budgetStarted_) {
        budgetStarted_ = true;
        budget_.reset(std::min(antiAliasing_, gl_->maxSamples()), softwareDevice_);
        // The assignment inside the condition sets the flag as it is tested, so the message is
        // logged at most once.
        if (softwareDevice_ && antiAliasing_ > 0 && !softwareSaid_ && (softwareSaid_ = true))
            debugLog("Anti-aliasing: a software renderer; the level's " + std::to_string(antiAliasing_) +
                     " samples are left off");
        return budget_.samples();
    }
    float ms = Engine::current().time().deltaTime * 1000.0f;
    if (budget_.onFrame(ms))
        debugLog("Anti-aliasing: frames over " + std::to_string(static_cast<int>(SampleBudget::kBudgetMs)) +
                 " ms; the level now takes " + std::to_string(budget_.samples()) + " samples");
    return budget_.samples();
}

int Renderer::activeSamples() const { return gl_ ? std::max(0, gl_->activeSamples()) : 0; }

void Renderer::setVSync(bool on) {
    // Keeps what was asked for, even when the hook reports that the device refused.
    vsync_ = on;
    if (vsyncHook && !vsyncHook(on)) debugLog(std::string("Renderer: the device kept its vertical sync (asked ") + (on ? "on" : "off") + ")");
}

float Renderer::measureText(std::string_view utf8, float fontSize) {
    if (!fontTried_) {
        // Set before loading, so a missing font is tried and logged once and not on each call.
        // initDevice() clears it for another try.
        fontTried_ = true;
        // Text can be measured before initDevice() has supplied a directory, hence the default.
        std::string dir = assetDir_.empty() ? defaultAssetDirectory() : assetDir_;
        std::string error;
        if (!font_->load(dir + "/fonts/DejaVuSans.ttf", error)) {
            lastError_ = error;
            debugLog("Renderer: " + error + "; text is not drawn");
        }
    }
    return font_->measure(utf8, fontSize);
}

const Font* Renderer::font() {
    measureText("", 1);
    return font_->loaded() ? font_.get() : nullptr;
}

void Renderer::add(Drawable& d) {
    // Adding twice would list the drawable twice and draw it twice.
    if (d.renderer_ == this) return;
    d.renderer_ = this;
    drawables_.push_back(&d);
}
void Renderer::remove(Drawable& d) {
    std::erase(drawables_, &d);
    d.renderer_ = nullptr;
    // updateVisibility() no longer reaches a removed drawable, so its last answer would otherwise
    // stick.
    d.visible_ = false;
}
void Renderer::add(Light& l) {
    if (l.renderer_ == this) return;
    l.renderer_ = this;
    lights_.push_back(&l);
}
void Renderer::remove(Light& l) {
    std::erase(lights_, &l);
    l.renderer_ = nullptr;
}
void Renderer::add(ParticleSystem& p) {
    if (p.renderer_ == this) return;
    p.renderer_ = this;
    particles_.push_back(&p);
}
void Renderer::remove(ParticleSystem& p) {
    std::erase(particles_, &p);
    p.renderer_ = nullptr;
}

namespace {

std::vector<Camera*> activeCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Camera::all())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The main camera draws first (it clears the frame and draws the sky); others lay over it.
    std::stable_partition(out.begin(), out.end(), [](Camera* c) { return c->isMain; });
    return out;
}

// The mesh and material `d` draws with the camera at `eye`: a mesh renderer's stand-in by its distance.
const Mesh* meshOf(Drawable& d, MeshPtr& ref, const Material*& material, Vec3 eye) {
    if (auto* mr = dynamic_cast<MeshRenderer*>(&d)) {
        const MeshRenderer::Detail* far =
            mr->details().empty() ? nullptr : mr->detailAt(glm::length(d.transform().position() - eye));
        ref = far ? far->mesh : mr->mesh();
        material = far ? far->material.get() : mr->material().get();
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(&d)) {
        ref = sr->mesh();
        material = sr->material().get();
    }
    return ref.get();
}

// Distance from `eye` to the nearest point of `b` (0 inside).
float nearestDistance(const Bounds& b, Vec3 eye) { return glm::length(glm::clamp(eye, b.min, b.max) - eye); }

bool outOfAll(const std::vector<Beam>& beams, const Bounds& b) {
    return std::none_of(beams.begin(), beams.end(), [&](const Beam& beam) { return beam.touches(b); });
}

// A point light's reach: its light is nothing at `range` and past it.
struct Reach {
    Vec3 at;
    float range;
};

bool outOfAll(const std::vector<Reach>& reaches, const Bounds& b) {
    return std::none_of(reaches.begin(), reaches.end(), [&](const Reach& r) { return nearestDistance(b, r.at) < r.range; });
}

// Groups drawables by mesh and material so each group is one instanced draw, each drawable in the detail
// its distance from `camPos` asks for; with `depths`, each instance carries its distance for the
// front-to-back order. Wide meshes (the ground) go tile by tile, skipping tiles outside `view`, outside
// `beam` (shadow casters) and (with depths) past `reach`. Drawables no spot's beam reaches are batched apart
// (outOfBeams), so they are drawn without the spots' lighting; the same for the point lights (outOfPoints).
std::vector<DrawBatch> makeBatches(const std::vector<Drawable*>& list, bool shadowCasters, MeshTileCache& tiles,
                                   const Frustum& view, Vec3 camPos, bool depths,
                                   float reach = std::numeric_limits<float>::max(), const Beam* beam = nullptr,
                                   const std::vector<Beam>& spots = {}, const std::vector<Reach>& points = {}) {
    const Vec3* eye = depths ? &camPos : nullptr;
    static const Material kDefault;
    std::vector<DrawBatch> batches;
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool outOfBeams, outOfPoints;
        Drawable* d;
    };
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (Drawable* d : list) {
        MeshPtr ref;
        const Material* m = nullptr;
        const Mesh* mesh = meshOf(*d, ref, m, camPos);
        if (!mesh || mesh->indexCount() == 0) continue;
        if (!m) m = &kDefault;
        if (shadowCasters && (!m->castsShadow || m->alphaCutoff > 0)) continue;
        if (const TiledMesh* tiled = tiles.of(ref)) {
            Mat4 model = d->transform().localToWorld();
            for (const TiledMesh::Tile& t : tiled->tiles) {
                Bounds wb = t.bounds.transformed(model);
                if (!view.intersects(wb) || (beam && !beam->touches(wb))) continue;
                if (eye && nearestDistance(wb, *eye) > reach) continue;
                batches.push_back({tiled->mesh.get(), tiled->mesh, m, {model}, {}, t.firstIndex,
                                   static_cast<std::int32_t>(t.indexCount), !shadowCasters && outOfAll(spots, wb),
                                   !shadowCasters && outOfAll(points, wb)});
                if (eye) batches.back().depths.push_back(drawDepth(wb, *eye));
            }
            continue;
        }
        const Bounds& wb = d->worldBounds();
        keys.push_back({mesh, m, !shadowCasters && outOfAll(spots, wb), !shadowCasters && outOfAll(points, wb), d});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.mesh != b.mesh) return a.mesh->serial() < b.mesh->serial();
        if (a.material != b.material) return a.material->serial.value() < b.material->serial.value();
        return a.outOfBeams != b.outOfBeams ? a.outOfBeams < b.outOfBeams : a.outOfPoints < b.outOfPoints;
    });
    for (const Key& k : keys) {
        if (batches.empty() || batches.back().mesh != k.mesh || batches.back().material != k.material ||
            batches.back().outOfBeams != k.outOfBeams || batches.back().outOfPoints != k.outOfPoints) {
            MeshPtr ref;
            const Material* m = nullptr;
            meshOf(*k.d, ref, m, camPos);
            batches.push_back({k.mesh, ref, k.material, {}, {}});
            batches.back().outOfBeams = k.outOfBeams;
            batches.back().outOfPoints = k.outOfPoints;
        }
        batches.back().models.push_back(k.d->transform().localToWorld());
        if (eye) batches.back().depths.push_back(drawDepth(k.d->worldBounds(), *eye));
    }
    return batches;
}

Mat4 lightView(const Transform& t) {
    // Position and rotation only, so a scaled object does not distort its light's view.
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse puts the light at the origin looking along +z. The mirror then moves a point 5
    // units ahead to z = -5, the side a right-handed projection looks at.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

}  // namespace

void Renderer::updateVisibility(const std::vector<Camera*>& cameras) {
    std::vector<Frustum> frusta;
    frusta.reserve(cameras.size());
    for (Camera* c : cameras) frusta.push_back(c->frustum());
    stats_.drawables = static_cast<int>(drawables_.size());
    stats_.visible = 0;
    live_.assign(drawables_.size(), 0);
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        Drawable* d = drawables_[i];
        bool seen = false;
        if (d->isActiveAndEnabled() && d->hasShape()) {
            live_[i] = 1;
            // No view to test against (a camera-less frame, such as the menu's first): the bounds wait
            // for the first frame that has one.
            const Bounds* b = frusta.empty() ? nullptr : &d->worldBounds();
            for (const Frustum& f : frusta)
                if (f.intersects(*b)) {
                    seen = true;
                    break;
                }
        }
        d->visible_ = seen;
        stats_.visible += seen ? 1 : 0;
    }
}

void Renderer::afterSceneUnload() {
    if (gl_) gl_->collectGarbage();
}

namespace {

// Sky, fog and ambient from the active render settings (a plain night without any).
FrameEnvironment frameEnvironment() {
    FrameEnvironment env{};
    static const RenderSettings kNight;
    const RenderSettings* rs = RenderSettings::active();
    if (!rs) rs = &kNight;
    env.skyTop = rs->skyTop;
    env.skyHorizon = rs->skyHorizon;
    env.haze = rs->fogColor();
    env.ambient = rs->ambientColor;
    env.fogDensity = rs->fog ? rs->fogDensity : 0.0f;
    env.stars = rs->starDensity;
    env.fogReach = RenderSettings::fogReach(env.fogDensity);
    if (rs->linearFog()) {
        // Wholly fog at its end: nothing past it can show, and nothing nearer pops.
        env.fogStart = rs->fogStart;
        env.fogEnd = env.fogReach = rs->fogEnd;
    }
    return env;
}

}  // namespace

/// The lights one camera draws with, and what the culling and the shadow map need to know of them.
struct Renderer::CameraLights {
    FrameLights lights;
    Light* shadowLight = nullptr;
    Beam shadowBeam{};
    std::vector<Beam> beams;
    std::vector<Reach> reaches;
};

Renderer::CameraLights Renderer::chooseLights(Vec3 camPos, const Frustum& f) const {
    const QualityLevel& q = quality();
    CameraLights chosen;
    FrameLights& L = chosen.lights;
    // The moon, the nearest spots and points that are on.
    std::vector<Light*> spots, points;
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        // A spot or point whose reach lies outside the view lights nothing seen: the shader skips it.
        if (l->type != Light::Type::Directional) {
            Vec3 at = l->transform().position(), reach(std::max(0.01f, l->range));
            if (!f.intersects(Bounds{at - reach, at + reach})) continue;
        }
        if (l->type == Light::Type::Directional && L.moonColor == Vec3(0)) {
            L.moonDir = glm::normalize(l->transform().forward());
            L.moonColor = l->color * l->intensity;
        } else if (l->type == Light::Type::Spot) {
            spots.push_back(l);
        } else if (l->type == Light::Type::Point) {
            points.push_back(l);
        }
    }
    auto nearer = [&](Light* a, Light* b) {
        return glm::length(a->transform().position() - camPos) < glm::length(b->transform().position() - camPos);
    };
    std::stable_sort(spots.begin(), spots.end(), nearer);
    // Points by how near their reach comes: a map's small lamps give way to the thunder's flash, whose
    // reach takes in the player wherever its source stands.
    auto reachNearer = [&](Light* a, Light* b) {
        auto gap = [&](Light* l) { return std::max(0.0f, glm::length(l->transform().position() - camPos) - l->range); };
        return gap(a) < gap(b);
    };
    std::stable_sort(points.begin(), points.end(), reachNearer);
    for (Light* l : spots) {
        if (L.spotCount == 2) break;
        int i = L.spotCount++;
        float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        chosen.beams.push_back(Beam{l->transform().position(), glm::normalize(l->transform().forward()), l->spotReach(), half});
        L.spotPos[i] = l->transform().position();
        L.spotDir[i] = glm::normalize(l->transform().forward());
        L.spotColor[i] = l->spotRadiance();
        L.spotShape[i] = Vec3(l->spotReach(), std::cos(half), std::cos(half * 0.55f));
        if (q.spotShadows && l->castsShadows && !chosen.shadowLight) {
            chosen.shadowLight = l;
            L.shadowSpot = i;
            chosen.shadowBeam = Beam{L.spotPos[i], L.spotDir[i], l->spotReach(), half};
            // The map ends where the beam does: past its reach nothing is lit, so nothing needs shadowing.
            // Its view is 0.1 radians wider than the cone: the lit shader takes every pixel the cone lights
            // to lie within the map and does not test its edges.
            Mat4 proj = glm::perspective(half * 2.0f + 0.1f, 1.0f, 0.15f, std::max(0.5f, l->spotReach()));
            L.shadowViewProj = proj * lightView(l->transform());
            Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
            L.shadowMatrix = bias * L.shadowViewProj;
        }
    }
    for (Light* l : points) {
        if (L.pointCount == 4) break;
        int i = L.pointCount++;
        L.pointPos[i] = l->transform().position();
        L.pointColor[i] = l->color * l->intensity;
        L.pointRange[i] = std::max(0.01f, l->range);
        chosen.reaches.push_back({L.pointPos[i], L.pointRange[i]});
    }
    return chosen;
}

void Renderer::drawShadowMap(const CameraLights& chosen, Vec3 camPos) {
    // Only what stands inside the beam can throw a shadow onto something the beam lights.
    Frustum lf = Frustum::fromMatrix(chosen.lights.shadowViewProj);
    std::vector<Drawable*> casters;
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        Drawable* d = drawables_[i];
        if (live_[i] && lf.intersects(d->worldBounds()) && chosen.shadowBeam.touches(d->worldBounds()))
            casters.push_back(d);
    }
    std::vector<DrawBatch> shadowBatches = makeBatches(casters, true, *tiles_, lf, camPos, false,
                                                       std::numeric_limits<float>::max(), &chosen.shadowBeam);
    for (const DrawBatch& b : shadowBatches) stats_.shadowCasters += static_cast<int>(b.models.size());
    gl_->drawShadows(shadowBatches, chosen.lights.shadowViewProj);
}

std::vector<DrawBatch> Renderer::seenBatches(const Frustum& f, Vec3 camPos, float fogReach, const CameraLights& chosen) {
    // What lies wholly past the fog's reach is fog-coloured to the last pixel: not drawn, whatever
    // the camera's far plane. Game logic's isVisible() still goes by the view alone.
    std::vector<Drawable*> seen;
    for (Drawable* d : drawables_)
        if (d->visible_ && f.intersects(d->worldBounds()) && nearestDistance(d->worldBounds(), camPos) <= fogReach)
            seen.push_back(d);
    std::vector<DrawBatch> batches =
        makeBatches(seen, false, *tiles_, f, camPos, true, fogReach, nullptr, chosen.beams, chosen.reaches);
    orderFrontToBack(batches);
    return batches;
}

std::vector<RainDraw> Renderer::rainDraws(float time) {
    std::vector<RainDraw> rain;
    for (ParticleSystem* p : particles_) {
        if (!p->playing_ || !p->isActiveAndEnabled()) continue;
        int count = static_cast<int>(static_cast<float>(std::max(0, p->maxParticles)) * quality().rainShare);
        rain.push_back({p->center(), p->boxSize, p->wind, time, p->playTime_, p->fallSpeed, p->streakLength,
                        p->streakWidth, p->color, count});
        stats_.rainStreaks += count;
    }
    return rain;
}

PictureGrade Renderer::appliedPictureGrade() const {
    PictureGrade g = pictureGrade_;
    auto share = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    g.vignette = share(g.vignette);
    g.edge = share(g.edge);
    g.grain = share(g.grain);
    // Past a few hundredths of the picture a fringe is a double image, and a shake a jump.
    g.fringe = std::isfinite(g.fringe) ? std::clamp(g.fringe, 0.0f, 0.05f) : 0.0f;
    g.shift = Vec2(std::isfinite(g.shift.x) ? std::clamp(g.shift.x, -0.05f, 0.05f) : 0.0f,
                   std::isfinite(g.shift.y) ? std::clamp(g.shift.y, -0.05f, 0.05f) : 0.0f);
    if (!quality().pictureTexture) {
        g.edge = g.grain = g.fringe = 0;
        g.shift = Vec2(0);
    }
    if (reducedFlashing_) {
        g.fringe = 0;
        g.shift = Vec2(0);
    }
    return g;
}

void Renderer::setHoldStillPictures(bool on) {
    holdStill_ = on;
    if (shown_) shown_->clear();
}

void Renderer::beginFrame(const std::vector<PlatformEvent>& events) {
    using T = PlatformEvent::Type;
    for (const PlatformEvent& e : events)
        if ((e.type == T::Exposed || e.type == T::Resize || e.type == T::Foreground || e.type == T::FocusGained) && shown_)
            shown_->clear();
}

bool Renderer::fittingSettled(bool hasCameras) const {
    if (levelFit_.timing()) return false;
    if (!hasCameras) return true;
    // A budget not yet started starts at this frame, and a budget that is timing needs drawn frames.
    if (levelSamples_ && (!budgetStarted_ || budget_.probing())) return false;
    if (scaleFitting_ && renderScale_ <= 0 && !(levelSamples_ && budget_.probing()) &&
        (!scaleStarted_ || !scaleBudget_.settled()))
        return false;
    return true;
}

void Renderer::collectEveryFewFrames() {
    if (Engine::current().time().frameCount % 300 == 0) {
        tiles_->forgetUnused();
        gl_->collectGarbage();
    }
}

// One camera's part of a frame, worked out before anything is drawn, so the frame can be held.
struct Renderer::CameraView {
    Camera* camera;
    Mat4 view, projection;
    Vec3 position;
    CameraLights chosen;
    std::vector<DrawBatch> batches;
    std::vector<RainDraw> rain;
};

void Renderer::render() {
    std::vector<Camera*> cameras = activeCameras();
    updateVisibility(cameras);
    float dt = Engine::hasCurrent() ? Engine::current().time().deltaTime : 0.0f;
    for (ParticleSystem* p : particles_) {
        if (!p->started_ && p->playOnAwake && p->isActiveAndEnabled()) p->play();
        if (p->playing_) p->playTime_ += dt;
    }
    stats_.drawCalls = stats_.instances = stats_.triangles = stats_.rainStreaks = stats_.shadowCasters = 0;
    // A grade lasts one frame, drawn or not.
    const PictureGrade grade = lastPictureGrade_ = appliedPictureGrade();
    pictureGrade_ = PictureGrade{};
    if (!gl_ || !drawing_ || !Engine::hasCurrent()) return;

    Platform& platform = Engine::current().platform();
    int w = std::max(1, platform.screenWidth()), h = std::max(1, platform.screenHeight());
    if (levelFit_.timing() && levelFit_.onFrame(Engine::current().time().realDeltaTime * 1000.0f)) {
        const int picked = levelFit_.level();
        debugLog("Renderer: frames took " + std::to_string(static_cast<int>(levelFit_.medianMs() + 0.5f)) +
                 " ms; this device draws at level " + std::to_string(picked));
        setQualityLevel(picked);
    }
    const QualityLevel& q = quality();
    bool mayHold = holdStill_ && fittingSettled(!cameras.empty());
    // The world's targets only for a frame that draws
    // the world: a camera-less frame, such as the menu's first, makes none of them.
    const int samples = cameras.empty() ? 0 : samplesToUse();
    const float scale = cameras.empty() ? 0.0f : scaleToUse();
    const int shadowSize = q.spotShadows ? q.shadowMapSize : 0;

    const FrameEnvironment env = frameEnvironment();
    float time = static_cast<float>(Engine::current().time().time);
    // A frame that may be held works out every camera's part first and compares it with the frame on
    // screen. A shadow map is drawn as soon as its light is known (a software driver draws it on its
    // own threads while the view's batches are worked out), so a frame with one is never held.
    std::vector<CameraView> views;
    if (mayHold) {
        views.reserve(cameras.size());
        for (Camera* cam : cameras) {
            const Frustum f = cam->frustum();
            CameraView v{cam, cam->viewMatrix(), cam->projectionMatrix(), cam->transform().position(),
                         chooseLights(cam->transform().position(), f), {}, {}};
            if (v.chosen.shadowLight) {
                mayHold = false;
                break;
            }
            v.batches = seenBatches(f, v.position, env.fogReach, v.chosen);
            v.rain = rainDraws(time);
            views.push_back(std::move(v));
        }
    }
    if (!shown_) shown_ = std::make_unique<FrameRecord>(), next_ = std::make_unique<FrameRecord>();
    if (mayHold) {
        FrameRecord& r = *next_;
        r.clear();
        r.add(w), r.add(h), r.add(static_cast<int>(cameras.size()));
        if (!cameras.empty()) r.add(scale), r.add(samples), r.add(shadowSize), r.add(grade), r.add(pictureGamma_);
        r.add(env);
        for (const CameraView& v : views) {
            r.add(v.view), r.add(v.projection), r.add(v.position), r.add(v.camera->clearColor), r.add(v.chosen.lights);
            r.add(static_cast<int>(v.batches.size()));
            for (const DrawBatch& b : v.batches) r.add(b);
            r.add(static_cast<int>(v.rain.size()));
            for (const RainDraw& d : v.rain) r.add(d);
        }
        for (const UiDrawList* list : {&Engine::current().uiDrawList, &Engine::current().overlayDrawList}) {
            r.add(static_cast<int>(list->commands.size()));
            for (const UiDrawCommand& c : list->commands) r.add(c);
        }
        // A capture reads what this frame draws: it is drawn whatever the window shows.
        if (!captureRequested_ && !shown_->empty() && *shown_ == r) {
            // The window already shows exactly this: nothing is drawn and nothing presented.
            stats_.drawCalls = shownStats_.drawCalls;
            stats_.instances = shownStats_.instances;
            stats_.triangles = shownStats_.triangles;
            stats_.rainStreaks = shownStats_.rainStreaks;
            stats_.shadowCasters = shownStats_.shadowCasters;
            ++heldFrames_;
            Engine::current().holdPicture();
            collectEveryFewFrames();
            return;
        }
        std::swap(shown_, next_);
    } else {
        shown_->clear();
        views.clear();
    }

    gl_->setWindowSize(w, h);
    if (!cameras.empty()) gl_->prepareTargets(w, h, scale, samples, shadowSize, grade, pictureGamma_);
    int firstCamera = 1;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera* cam = cameras[i];
        if (views.empty()) {
            Vec3 camPos = cam->transform().position();
            Frustum f = cam->frustum();
            const CameraLights chosen = chooseLights(camPos, f);
            // The shadow map first: a software driver draws it on its own threads while the view's batches
            // are worked out here.
            if (chosen.shadowLight) drawShadowMap(chosen, camPos);
            std::vector<DrawBatch> batches = seenBatches(f, camPos, env.fogReach, chosen);
            std::vector<RainDraw> rain = rainDraws(time);
            gl_->drawCamera(cam->viewMatrix(), cam->projectionMatrix(), camPos, firstCamera == 1, cam->clearColor, true, env,
                            chosen.lights, batches, rain, stats_.drawCalls, stats_.instances, stats_.triangles);
        } else {
            const CameraView& v = views[i];
            gl_->drawCamera(v.view, v.projection, v.position, firstCamera == 1, cam->clearColor, true, env, v.chosen.lights,
                            v.batches, v.rain, stats_.drawCalls, stats_.instances, stats_.triangles);
        }
        firstCamera = 0;
    }
    if (cameras.empty()) {
        // No camera: a black frame, as a camera-less scene (a loading screen) should look. The window is
        // cleared itself: with no world picture there is nothing to copy.
        gl_->clearWindow(Vec4(0, 0, 0, 1));
    } else {
        gl_->presentWorld();
    }
    for (const UiDrawList* list : {&Engine::current().uiDrawList, &Engine::current().overlayDrawList}) {
        if (list->commands.empty()) continue;
        if (!fontTried_) measureText("", 1);
        gl_->drawUi(*list, font_.get());
    }
    if (captureRequested_) {
        captureRequested_ = false;
        gl_->readWindow(capture_);
    }
    gl_->endFrame();
    shownStats_ = stats_;
    collectEveryFewFrames();
}

void Renderer::setPictureGamma(float gamma) {
    if (!(gamma > 0.0f)) return;  // also NaN
    pictureGamma_ = std::clamp(gamma, kMinPictureGamma, kMaxPictureGamma);
}

float gammaApplied(float value, float gamma) {
    if (gamma == 1.0f || value <= 0.0f) return std::max(value, 0.0f);
    return std::pow(std::min(value, 1.0f), 1.0f / gamma);
}

}  // namespace engine
