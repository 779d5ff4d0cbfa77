/*
 * Builds the night clearing behind the menu as scene objects and fills in its three painted
 * textures separately. `makeBackdrop` creates the ground, bark and needle materials without
 * textures, and `paintBackdrop` sets them later, so the scene can exist before the slow painting
 * is done. `paintBackdropAhead` may be called earlier to start that painting on other threads; the
 * results wait in shared state behind a mutex, and whatever wasn't started is painted on the spot.
 */
#include "content/menu/MenuBackdrop.hpp"

#include <cmath>
#include <future>
#include <mutex>

#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

namespace content::menu {

namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// Fixed-seed scatter: the same clearing at every start.
struct Scatter {
    // Must not start at 0: the shifts and xors would then return 0 for ever. Each draw changes the
    // state, so adding, removing or reordering draws moves everything placed afterwards.
    std::uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by the largest 24-bit value makes 1 possible, so `range` can return both of its
        // ends.
        return static_cast<float>(s & 0xffffff) / static_cast<float>(0xffffff);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Stacks three cones into one mesh: the first argument shrinks 0.36, 0.26, 0.16 while the lift
// grows 0.3, 0.52, 0.74. The proportions are for a tree of height 1, which `makeBackdrop` scales
// to each pine.
engine::MeshPtr pineCrown() {
    auto crown = std::make_shared<engine::Mesh>();
    for (int k = 0; k < 3; ++k) {
        float k01 = static_cast<float>(k) / 2.0f;
        crown->append(*engine::Mesh::cone(0.36f - 0.2f * k01, 0.4f, 7),
                      glm::translate(Mat4(1), Vec3(0, 0.3f + 0.22f * static_cast<float>(k), 0)));
    }
    return crown;
}

// Plain surfaces get a white texture too: then every surface of the clearing draws with one shader, and
// the first menu frame compiles one lit variant instead of two (tens of milliseconds on a slow GPU).
struct WhiteTexture {
    engine::BitmapPtr bitmap = std::make_shared<engine::Bitmap>(4, 4);
};
engine::BitmapPtr white() {
    if (!engine::Engine::hasCurrent()) return WhiteTexture().bitmap;
    return engine::Engine::current().local<WhiteTexture>().bitmap;
}

engine::MaterialPtr plain(Vec4 color) { return engine::makeMaterial(color, white()); }

// The clearing's three painted textures, always from the same recipes.
struct Art {
    engine::BitmapPtr grass, bark, needles;
};
engine::BitmapPtr grassArt() { return makeGrassTexture(); }
engine::BitmapPtr barkArt() { return makeBarkTexture(); }
engine::BitmapPtr needlesArt() { return makeNoiseTexture(128, 11); }

// A valid future means that texture was started and not yet collected. The mutex guards the three
// futures, not the painting itself.
struct ArtAhead {
    std::mutex mutex;
    std::future<engine::BitmapPtr> grass, bark, needles;
};
ArtAhead& ahead() {
    // Lives until the program ends. A future from `std::async` waits in its destructor, so leaving
    // while a texture is still being painted holds up the exit until it is done.
    static ArtAhead a;
    return a;
}

// What was painted ahead, waited for; the rest painted now.
Art takeArt() {
    ArtAhead& a = ahead();
    std::lock_guard lock(a.mutex);
    auto take = [](std::future<engine::BitmapPtr>& f, engine::BitmapPtr (*make)()) {
        // `get` blocks until the painter is done, rethrows what it threw, and leaves the future
        // invalid. Each result is therefore handed out once, and a second backdrop paints its own
        // unless the work was started ahead again.
        return f.valid() ? f.get() : make();
    };
    return {take(a.grass, grassArt), take(a.bark, barkArt), take(a.needles, needlesArt)};
}

}  // namespace

// Optional, and harmless to repeat before the textures are taken. In an Emscripten build it does
// nothing, and `takeArt` paints all three in the calling thread.
void paintBackdropAhead() {
#ifndef __EMSCRIPTEN__
    ArtAhead& a = ahead();
    std::lock_guard lock(a.mutex);
    // `std::launch::async` forces a thread of its own; the default policy could put the work off
    // until `get`. The test also matters for speed, as replacing a running future would wait for
    // it to finish.
    if (!a.grass.valid()) a.grass = std::async(std::launch::async, grassArt);
    if (!a.bark.valid()) a.bark = std::async(std::launch::async, barkArt);
    if (!a.needles.valid()) a.needles = std::async(std::launch::async, needlesArt);
#endif
}

void paintBackdrop(Backdrop& b) {
    // The first material stands for all three: null means the backdrop was never built, a texture
    // means it is already painted. This makes repeated calls cheap.
    if (!b.painted[0] || b.painted[0]->texture) return;
    Art art = takeArt();
    b.painted[0]->texture = art.grass;
    b.painted[1]->texture = art.bark;
    b.painted[2]->texture = art.needles;
}

// The returned struct points at objects created in `s` without owning them, so it must not be used
// after they are gone.
Backdrop makeBackdrop(engine::Scene& s) {
    Backdrop b;
    auto& env = s.createObject("Night");
    auto& settings = env.addComponent<engine::RenderSettings>();
    settings.skyTop = Vec3(0.008f, 0.012f, 0.03f);
    settings.skyHorizon = Vec3(0.05f, 0.06f, 0.085f);
    // Thinner fog than a map's, so the moon and the far figure show through.
    settings.fogDensity = 0.02f;
    settings.ambientColor = Vec3(0.09f, 0.1f, 0.14f);
    settings.starDensity = 0.8f;

    auto& moonLight = s.createObject("Moonlight");
    moonLight.transform().setRotation(engine::fromEuler({24.0f, 200.0f, 0}));
    auto& light = moonLight.addComponent<engine::Light>(engine::Light::Type::Directional);
    light.color = Vec3(0.6f, 0.68f, 0.9f);
    light.intensity = 0.9f;

    auto moonGlow = plain({0.1f, 0.1f, 0.1f, 1});
    moonGlow->emission = Vec3(2.2f, 2.25f, 2.1f);
    moonGlow->castsShadow = false;
    auto& moon = s.createObject("Moon");
    moon.transform().setPosition({11, 15, 40});
    moon.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(2.0f, 20, 12), moonGlow);
    b.moon = &moon;

    auto grassMat = engine::makeMaterial({0.3f, 0.38f, 0.27f, 1}, nullptr, 30.0f);
    auto& ground = s.createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::Mesh::plane({120, 120}, 1), grassMat);

    auto bark = engine::makeMaterial({0.42f, 0.34f, 0.28f, 1}, nullptr, 1.0f);
    auto needles = engine::makeMaterial({0.14f, 0.22f, 0.16f, 1}, nullptr, 2.0f);
    // The order grass, bark, needles is the one `paintBackdrop` relies on when it assigns textures
    // by index.
    b.painted = {grassMat, bark, needles};
    auto trunk = engine::Mesh::cylinder(1.0f, 1.0f, 7);
    auto crown = pineCrown();
    Scatter rng{0x1234567u};
    // Group 0 frames the clearing close by; 1 fills the middle; 2 is the dense far wall.
    const struct {
        const char* name;
        int count;
        float nearZ, farZ, halfWidth;
    } groups[3] = {{"Trees Near", 10, 6, 14, 9}, {"Trees Middle", 22, 14, 28, 18}, {"Trees Far", 60, 26, 55, 40}};
    // Every pine shares the same trunk and crown meshes and differs only in scale and turn. For h
    // = 10 the trunk is scaled to 7.5 in height and the crown to 10, with its lowest cone lifted
    // to 3, so the crown hides the trunk's top.
    auto addPine = [&](engine::SceneObject& group, float x, float z) {
        float h = rng.range(7.0f, 12.0f), r = rng.range(0.16f, 0.28f);
        auto& tree = s.createObject("Pine", &group);
        tree.transform().setPosition({x, -0.1f, z});
        tree.transform().setRotation(engine::angleAxis(rng.range(0, 360), {0, 1, 0}));
        auto& t = s.createObject("Trunk", &tree);
        t.addComponent<engine::MeshRenderer>(trunk, bark);
        t.transform().setLocalScale({r, h * 0.75f, r});
        auto& c = s.createObject("Crown", &tree);
        c.addComponent<engine::MeshRenderer>(crown, needles);
        c.transform().setLocalScale({h * 0.5f, h, h * 0.5f});
    };
    for (int g = 0; g < 3; ++g) {
        auto& group = s.createObject(groups[g].name);
        b.treeGroups[static_cast<std::size_t>(g)] = &group;
        for (int i = 0; i < groups[g].count; ++i) {
            float z = rng.range(groups[g].nearZ, groups[g].farZ);
            // The depth is drawn first because the sideways limits depend on it. In the near group
            // a tree at z = 10 lies between 3.5 and 11 from the middle, so the open lane widens
            // with distance.
            float x = rng.range(2.5f + z * 0.1f, groups[g].halfWidth + z * 0.2f);
            // Alternate sides, keeping a lane open ahead: the clearing, and the far figure between trunks.
            addPine(group, i % 2 ? x : -x, z);
        }
    }
    // Grass: tufts of thin blades over the clearing, the first thing a low level drops.
    auto blades = std::make_shared<engine::Mesh>();
    for (int k = 0; k < 5; ++k) {
        float a = static_cast<float>(k) * 72.0f;
        // Five blades stand 72 degrees apart on a circle of radius 0.06. The matrix tilts each by
        // 10 degrees about its own foot first and then moves it out; the other order would swing
        // it around the tuft's centre.
        blades->append(*engine::Mesh::cone(0.02f, 0.35f + 0.05f * static_cast<float>(k % 3), 3),
                       glm::rotate(glm::translate(Mat4(1), Vec3(0.06f * std::cos(glm::radians(a)), 0,
                                                             0.06f * std::sin(glm::radians(a)))),
                                   glm::radians(10.0f), Vec3(std::cos(glm::radians(a)), 0, std::sin(glm::radians(a)))));
    }
    auto bladeMat = plain({0.28f, 0.4f, 0.24f, 1});
    bladeMat->castsShadow = false;
    auto& grass = s.createObject("Grass");
    b.grass = &grass;
    for (int i = 0; i < 260; ++i) {
        auto& tuft = s.createObject("Tuft", &grass);
        tuft.addComponent<engine::MeshRenderer>(blades, bladeMat);
        // The braces fix the order of the two draws, left to right. As plain function arguments
        // their order would be up to the compiler, and the layout could differ between builds.
        tuft.transform().setPosition({rng.range(-9, 9), 0, rng.range(2, 16)});
        tuft.transform().setLocalScale(Vec3(rng.range(0.8f, 1.5f)));
    }

    // Far off between the trunks, barely there: the Vantor, watching the menu.
    auto shadow = plain({0.015f, 0.015f, 0.02f, 1});
    auto pale = plain({0.5f, 0.5f, 0.48f, 1});
    auto& figure = s.createObject("Distant Figure");
    // Stands inside the lane: at z = 24 no pine's centre is closer to the middle than 2.5 + 2.4 =
    // 4.9, so at 1.6 to the side the figure stays in view.
    figure.transform().setPosition({-1.6f, 0, 24});
    auto& torso = s.createObject("Body", &figure);
    torso.addComponent<engine::MeshRenderer>(engine::Mesh::capsule(0.22f, 2.6f, 10, 6), shadow);
    torso.transform().setLocalPosition({0, 1.4f, 0});
    auto& head = s.createObject("Head", &figure);
    head.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.2f, 12, 8), pale);
    head.transform().setLocalPosition({0, 2.95f, 0});
    head.transform().setLocalScale({1, 1.25f, 1});
    // `side` flips both the offset and the tilt, so the two arms mirror each other.
    for (float side : {-1.0f, 1.0f}) {
        auto& arm = s.createObject("Arm", &figure);
        arm.addComponent<engine::MeshRenderer>(engine::Mesh::capsule(0.06f, 1.7f, 6, 4), shadow);
        arm.transform().setLocalPosition({side * 0.3f, 1.65f, 0});
        arm.transform().setLocalRotation(engine::angleAxis(side * 6.0f, {0, 0, 1}));
    }

    auto& cam = s.createObject("Menu Camera");
    cam.transform().setPosition({0, 1.7f, 0});
    cam.transform().setRotation(engine::fromEuler({-4.0f, 0, 0}));
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 55;
    // Has to reach past the farthest pines at z = 55 and the moon, about 44 away from the camera.
    camera.farClip = 120;
    cam.addComponent<engine::AudioListener>();
    b.camera = &cam;
    return b;
}

}  // namespace content::menu
