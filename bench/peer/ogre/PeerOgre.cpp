// The race scene drawn by OGRE 1.12, the way a developer who picked it would draw it: a Root with the
// OpenGL ES render system, one Entity and SceneNode a box and one for the ground, two materials over a
// hand-written GLSL ES program, a Camera, a Viewport, and Root::renderOneFrame. Everything it draws comes
// from `bench_peer --scene-file` (meshes, box matrices, the view of every frame, the uniforms), and the
// program is the raw loop's sums, so the picture is the engine's and only the engines' own work differs.
// Every frame is timed to glFinish, wall and processor time of the whole process, as bench_peer times its
// frames. Built and run by race.sh (never part of the game or its tests).
//
//   peer_ogre SCENE_FILE [--shot FILE.png]
#include <GLES3/gl3.h>
#include <Ogre.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#ifndef PEER_OGRE_PLUGIN_DIR
// The build can define another directory. It has to be a string literal, because main() joins the
// plugin's name to it at compile time.
#define PEER_OGRE_PLUGIN_DIR "/usr/lib/x86_64-linux-gnu/OGRE"
#endif

namespace {

// OGRE's names for the vertex inputs and its automatic world and view-projection matrices.
const char* kVertex = R"(#version 300 es
precision highp float;
in vec4 vertex;
in vec3 normal;
uniform mat4 worldMatrix;
uniform mat4 viewProjMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = worldMatrix * vertex;
    vWorld = world.xyz;
    vNormal = mat3(worldMatrix) * normal;
    gl_Position = viewProjMatrix * world;
})";

// The raw loop's fragment program, word for word.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uCam;
uniform vec3 uSpotDir;
uniform vec3 uColor;
uniform vec3 uAmbient;
uniform vec3 uSpotColor;
uniform vec3 uSpotShape;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 L = uCam - vWorld;
    float d = length(L);
    vec3 l = L / max(d, 1e-4);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    float cosA = dot(-l, uSpotDir);
    float cone = smoothstep(uSpotShape.y, uSpotShape.z, cosA) * (0.55 + 0.45 * smoothstep(uSpotShape.z, 1.0, cosA));
    float x = clamp(d / uSpotShape.x, 0.0, 1.0);
    float edge = 1.0 - x * x;
    light += uSpotColor * (cone * edge * edge / (1.0 + 0.006 * d * d) * sqrt(max(dot(n, l), 0.0)));
    vec3 color = uColor * light;
    color = mix(uFogColor, color, clamp((uFog.x - d) * uFog.y, 0.0, 1.0));
    fragColor = vec4(sqrt(max(color, vec3(0.0))), 1.0);
})";

// Six floats make one vertex, so an index i refers to the floats from 6 * i on.
struct MeshData {
    std::vector<float> vertices;  // position, normal
    std::vector<Ogre::uint32> indices;
};

// One frame's camera. The eye and its forward direction repeat what the matrix implies, in world
// space, ready to be used as uniforms.
struct View {
    Ogre::Affine3 view;
    Ogre::Vector3 eye, forward;
};

// What readScene() fills and main() draws from. views holds the warm-up frames, the timed frames
// and one more for the shot, in that order.
struct SceneFile {
    int width = 0, height = 0, warmUp = 0, frames = 0;
    Ogre::Vector3 clear, ambient, spot, spotShape, fogColor, boxColor, groundColor;
    Ogre::Vector2 fog;
    Ogre::Matrix4 projection;
    MeshData box, ground;
    std::vector<Ogre::Affine3> boxes;
    std::vector<View> views;
};

// Returns false so that a bool function can report and leave in one statement.
bool fail(const std::string& why) {
    std::fprintf(stderr, "peer_ogre: %s\n", why.c_str());
    return false;
}

// Exit code 2 marks a failure in setting up or saving; bad usage and an unreadable scene file give
// 1.
int exitWith(const std::string& why) {
    fail(why);
    return 2;
}

// Reads a keyword, then the values that belong to it, until no keyword is left. Extraction skips
// any whitespace, so line breaks carry no meaning. After the header line the entries may come in
// any order, but an unknown keyword ends the reading, since the length of its data is not known.
bool readScene(const char* path, SceneFile& s) {
    std::ifstream in(path);
    std::string word;
    int version = 0;
    if (!(in >> word >> version) || word != "peer-scene" || version != 1) return fail(std::string("not a scene file: ") + path);
    auto vec3 = [&](Ogre::Vector3& v) { in >> v.x >> v.y >> v.z; };
    // OGRE's matrices are indexed row first, the order in which the file lists them.
    auto rows = [&](auto& m, int n) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < 4; ++c) in >> m[r][c];
    };
    while (in >> word) {
        if (word == "window") in >> s.width >> s.height;
        else if (word == "frames") in >> s.warmUp >> s.frames;
        else if (word == "clear") vec3(s.clear);
        else if (word == "ambient") vec3(s.ambient);
        else if (word == "spot") vec3(s.spot);
        else if (word == "spotShape") vec3(s.spotShape);
        else if (word == "fogColor") vec3(s.fogColor);
        else if (word == "fog") in >> s.fog.x >> s.fog.y;
        else if (word == "boxColor") vec3(s.boxColor);
        else if (word == "groundColor") vec3(s.groundColor);
        else if (word == "projection") rows(s.projection, 4);
        else if (word == "mesh") {
            std::string name;
            std::size_t nv = 0, ni = 0;
            in >> name >> nv >> ni;
            // Any name other than "box" fills the ground.
            MeshData& m = name == "box" ? s.box : s.ground;
            // The counts come before the data, so the arrays get their size first: 24 vertices
            // make 144 floats.
            m.vertices.resize(nv * 6);
            m.indices.resize(ni);
            for (float& f : m.vertices) in >> f;
            for (Ogre::uint32& i : m.indices) in >> i;
        } else if (word == "boxes") {
            std::size_t n = 0;
            in >> n;
            // The file holds three rows a matrix; the identity supplies the fourth, 0 0 0 1.
            s.boxes.assign(n, Ogre::Affine3::IDENTITY);
            for (auto& m : s.boxes) rows(m, 3);
        } else if (word == "views") {
            std::size_t n = 0;
            in >> n;
            s.views.resize(n);
            for (View& v : s.views) {
                v.view = Ogre::Affine3::IDENTITY;
                rows(v.view, 3);
                vec3(v.eye);
                vec3(v.forward);
            }
        } else {
            return fail("unknown entry " + word + " in " + path);
        }
        // Checked after each entry, so a number that is missing or malformed stops the reading
        // here. Reaching the end of the file while looking for the next keyword is the normal way
        // out of the loop.
        if (!in) return fail(std::string("truncated scene file: ") + path);
    }
    // The shot uses the view at index warmUp + frames, hence the + 1: 10 warm-up and 100 timed
    // frames need 111 views.
    if (s.width <= 0 || s.boxes.empty() || s.views.size() < static_cast<std::size_t>(s.warmUp + s.frames + 1))
        return fail(std::string("incomplete scene file: ") + path);
    return true;
}

// A mesh of triangles with positions and normals, as the engine's vertex buffers hold it.
Ogre::MeshPtr makeMesh(const std::string& name, const MeshData& d, Ogre::SceneManager* sm) {
    Ogre::ManualObject* mo = sm->createManualObject(name + "-build");
    // The material named here only serves the building of the mesh; main() gives each entity its
    // own.
    mo->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // The i + 5 test keeps the reads inside the array. position() starts a new vertex and normal()
    // adds to it, so the two calls have to stay in this order.
    for (std::size_t i = 0; i + 5 < d.vertices.size(); i += 6) {
        mo->position(d.vertices[i], d.vertices[i + 1], d.vertices[i + 2]);
        mo->normal(d.vertices[i + 3], d.vertices[i + 4], d.vertices[i + 5]);
    }
    for (Ogre::uint32 i : d.indices) mo->index(i);
    mo->end();
    // The mesh is registered under `name`, which is how createEntity() finds it later. It has
    // buffers of its own, so the manual object can go.
    Ogre::MeshPtr mesh = mo->convertToMesh(name);
    sm->destroyManualObject(mo);
    return mesh;
}

// Needs the programs peer_vs and peer_fs to exist already. Sets everything that stays the same for
// the whole run; uCam and uSpotDir follow the view and are set by showFrame in main().
Ogre::MaterialPtr makeMaterial(const std::string& name, const Ogre::Vector3& colour, const SceneFile& s) {
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* p = m->getTechnique(0)->getPass(0);
    // The fragment program computes the light itself from its uniforms, so OGRE's own lighting is
    // off.
    p->setLightingEnabled(false);
    // The engine's view mirrors z (its world is left-handed), so outward faces wind clockwise on screen.
    p->setCullingMode(Ogre::CULL_ANTICLOCKWISE);
    // The programs have to be assigned before their parameters are fetched below.
    p->setVertexProgram("peer_vs");
    p->setFragmentProgram("peer_fs");
    auto vp = p->getVertexProgramParameters();
    // Auto constants are filled in by OGRE as it renders: the world matrix for each object, the
    // view-projection matrix from the camera.
    vp->setNamedAutoConstant("worldMatrix", Ogre::GpuProgramParameters::ACT_WORLD_MATRIX);
    vp->setNamedAutoConstant("viewProjMatrix", Ogre::GpuProgramParameters::ACT_VIEWPROJ_MATRIX);
    auto fp = p->getFragmentProgramParameters();
    fp->setNamedConstant("uColor", colour);
    fp->setNamedConstant("uAmbient", s.ambient);
    fp->setNamedConstant("uSpotColor", s.spot);
    fp->setNamedConstant("uSpotShape", s.spotShape);
    fp->setNamedConstant("uFogColor", s.fogColor);
    fp->setNamedConstant("uFog", s.fog);
    m->load();
    return m;
}

// Counts the processor time of all threads in the process, so it can exceed the wall time. 2 s and
// 500000000 ns give 2500 ms.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Takes a copy, so sorting leaves the caller's list in order. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 yields 3. An empty list yields 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peer_ogre SCENE_FILE [--shot FILE.png]\n");
        return 1;
    }
    std::string shot;
    // Options are read in pairs, so a --shot without a file name after it is ignored.
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--shot") shot = argv[i + 1];
    SceneFile scene;
    if (!readScene(argv[1], scene)) return 1;

    // Created before Root, which then uses this log manager instead of making one. The flags make
    // the log the default and turn off both debugger and file output.
    Ogre::LogManager logs;
    logs.createLog("peer_ogre.log", true, false, true);
    // With empty names Root reads no plugin or configuration file, so the render system is loaded
    // and chosen by hand below.
    Ogre::Root root("", "", "");
    root.loadPlugin(PEER_OGRE_PLUGIN_DIR "/RenderSystem_GLES2");
    Ogre::RenderSystem* rs = root.getRenderSystemByName("OpenGL ES 2.x Rendering Subsystem");
    if (!rs) return exitWith("no OpenGL ES render system");
    root.setRenderSystem(rs);
    // False means no automatic window; the next lines create one of the scene's size.
    root.initialise(false);
    // Vertical sync would hold each frame to the display's refresh and hide its real cost.
    Ogre::NameValuePairList options{{"vsync", "false"}, {"FSAA", "0"}};
    Ogre::RenderWindow* window =
        root.createRenderWindow("peer", static_cast<unsigned>(scene.width), static_cast<unsigned>(scene.height), false, &options);

    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    auto vs = programs.createProgram("peer_vs", Ogre::RGN_DEFAULT, "glsles", Ogre::GPT_VERTEX_PROGRAM);
    vs->setSource(kVertex);
    auto fs = programs.createProgram("peer_fs", Ogre::RGN_DEFAULT, "glsles", Ogre::GPT_FRAGMENT_PROGRAM);
    fs->setSource(kFragment);
    // Loading compiles the programs now, so a failure ends the run before any frame is timed.
    vs->load();
    fs->load();
    if (vs->hasCompileError() || fs->hasCompileError()) return exitWith("the program does not compile");

    Ogre::SceneManager* sm = root.createSceneManager();
    Ogre::MaterialPtr boxMaterial = makeMaterial("PeerBox", scene.boxColor, scene);
    Ogre::MaterialPtr groundMaterial = makeMaterial("PeerGround", scene.groundColor, scene);
    makeMesh("peer-box", scene.box, sm);
    makeMesh("peer-ground", scene.ground, sm);

    for (const Ogre::Affine3& m : scene.boxes) {
        Ogre::Vector3 position, scale;
        Ogre::Quaternion turn;
        // Each matrix is a translation, a turn and a scale, so it splits cleanly into the three
        // values a scene node takes. The output order is position, scale, turn.
        m.decomposition(position, scale, turn);
        Ogre::Entity* e = sm->createEntity("peer-box");
        e->setMaterial(boxMaterial);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(position, turn);
        node->setScale(scale);
        node->attachObject(e);
    }
    // Boxes first, as the engine and the raw loop draw them: they hide part of the ground, which then costs
    // only what shows.
    Ogre::Entity* ground = sm->createEntity("peer-ground");
    ground->setMaterial(groundMaterial);
    // Render queue groups are drawn in rising order, and the boxes stay in the default group,
    // RENDER_QUEUE_MAIN.
    ground->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAIN + 1);
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(ground);

    Ogre::Camera* camera = sm->createCamera("eye");
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    // The scene's own projection replaces the one OGRE would derive from the camera's field of
    // view and clip distances.
    camera->setCustomProjectionMatrix(true, scene.projection);
    Ogre::Viewport* viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue(scene.clear.x, scene.clear.y, scene.clear.z));
    viewport->setOverlaysEnabled(false);

    // Puts the camera at view k, from 0 to warmUp + frames. Each material's pass has its own
    // parameters, so the eye and beam direction go to both; updating one alone would light the
    // boxes and the ground from different views.
    auto showFrame = [&](int k) {
        const View& v = scene.views[static_cast<std::size_t>(k)];
        camera->setCustomViewMatrix(true, v.view);
        for (const Ogre::MaterialPtr& m : {boxMaterial, groundMaterial}) {
            auto fp = m->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
            fp->setNamedConstant("uCam", v.eye);
            fp->setNamedConstant("uSpotDir", v.forward);
        }
    };

    using Clock = std::chrono::steady_clock;
    std::vector<double> wall, cpu;
    // Warm-up frames do the same work as timed ones and only their times are dropped. With 10 and
    // 100, frames 10 to 109 are kept.
    for (int k = 0; k < scene.warmUp + scene.frames; ++k) {
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        showFrame(k);
        root.renderOneFrame();
        // GL calls may return before the work is done. Waiting here puts the frame's drawing
        // inside its own measurement and keeps it out of the next.
        glFinish();
        if (k < scene.warmUp) continue;
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(processCpuMs() - c0);
    }
    // The times are medians over the timed frames, while the triangle and draw call counts are
    // what the render system reports after the last one.
    std::printf("ogre %.2f ms (cpu %.2f), %u triangles, %u draw calls a frame\n", median(wall), median(cpu),
                rs->_getFaceCount(), rs->_getBatchCount());

    if (!shot.empty()) {
        // The frame after the timed ones, read before the swap.
        showFrame(scene.warmUp + scene.frames);
        // False leaves the buffers unswapped, so the picture can still be read from the back
        // buffer.
        window->update(false);
        std::vector<unsigned char> rows(static_cast<std::size_t>(scene.width) * static_cast<std::size_t>(scene.height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, scene.width, scene.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const int stride = scene.width * 4;
        // GL returns the bottom row first and a PNG starts at the top, so writing begins at the
        // last row and steps backwards. At 1280 x 720 the stride is 5120 bytes and the start is
        // byte 719 x 5120 = 3681280.
        if (!stbi_write_png(shot.c_str(), scene.width, scene.height, 4, rows.data() + (scene.height - 1) * stride, -stride))
            return exitWith("could not write " + shot);
    }
    return 0;
}
