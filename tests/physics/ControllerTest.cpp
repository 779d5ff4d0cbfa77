// The character controller: walls, steps, slopes, long frames, the grounded flag and what it ignores.
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsInternal.hpp"

using namespace engine;
using vtest::PhysicsFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Speed in units per second; callers multiply it by a frame time before passing it to move().
constexpr float kRun = 5.5f;

// A player whose origin is at its feet, as the match scenes place it.
CharacterController& makePlayer(Scene& s, Vec3 feet) {
    auto& o = s.createObject("Player");
    o.transform().setPosition(feet);
    auto& cc = o.addComponent<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    // Half of the height, which puts the capsule's lowest point at the object's origin. Change the
    // two together, or feet positions in the tests no longer mean ground contact.
    cc.center = {0, 0.9f, 0};
    return cc;
}

// Shared base for the single-controller tests. start() must run first, since feet() and frame() go
// through the cc it sets, and fallSpeed carries the fall from one frame() to the next.
class Controller : public ::testing::Test, public PhysicsFixture {
protected:
    CharacterController* cc = nullptr;
    float fallSpeed = 0;

    // Runs build before creating the player, so the surroundings exist first; an empty build is
    // allowed. cc belongs to the loaded scene and points to nothing valid once that is unloaded.
    void start(Vec3 feet, std::function<void(Scene&)> build) {
        load([&](Scene& s) {
            if (build) build(s);
            cc = &makePlayer(s, feet);
        });
    }
    Vec3 feet() const { return cc->transform().position(); }
    // One frame as the player's movement does it: the walk, then gravity.
    void frame(Vec3 walk, float dt = kFrame) {
        // Set by hand because the moves happen before h.step(), and the controller works out its
        // velocity from this value.
        h.engine.time().deltaTime = dt;
        cc->move(walk * dt);
        fallSpeed -= 9.81f * dt;
        cc->move(Vec3(0, fallSpeed * dt, 0));
        // Keeps a small downward speed instead of zero, so the next frame still presses on the
        // ground and can report it. The next fall is (-2 - 0.1635) / 60, about -0.036 units.
        if (cc->isGrounded() && fallSpeed < 0) fallSpeed = -2;
        h.step(1, dt);
    }
};

TEST_F(Controller, StaysPutWhenNotMoved) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    h.step();
    // Taken after a step, so a later change of version can only come from the zero move. Not being
    // grounded is expected too: nothing has moved the player down yet.
    const auto version = cc->transform().version();
    EXPECT_EQ(cc->move(Vec3(0)), CollisionFlags::None);
    EXPECT_EQ(cc->transform().version(), version);
    EXPECT_EQ(feet(), Vec3(0));
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_EQ(cc->velocity(), Vec3(0));
}

TEST_F(Controller, WalksFreelyAndKeepsItsHeightOnFlatGround) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    // 60 frames of 1.8 / 60 add up to 1.8 units, so any distance lost to ground contact shows up
    // in x.
    for (int i = 0; i < 60; ++i) frame({1.8f, 0, 0});
    EXPECT_NEAR(feet().x, 1.8f, 1e-3f);
    EXPECT_NEAR(feet().y, 0.0f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, SlidesAlongAWallWhenWalkingIntoItDiagonally) {
    // Wall face at x = 1, running along z.
    start({0, 0, 0}, [](Scene& s) {
        floor(s);
        box(s, "Wall", {1.5f, 1.5f, 0}, {1, 3, 40});
    });
    // Normalised so the speed is kRun in total, about 3.89 along each axis. The player should stop
    // its 0.4 radius short of the wall face, at x = 0.6, while z goes on to 3.89 after one second.
    const Vec3 diagonal = glm::normalize(Vec3(1, 0, 1)) * kRun;
    for (int i = 0; i < 60; ++i) frame(diagonal);
    EXPECT_LE(feet().x, 1.0f - 0.4f + 1e-3f);
    EXPECT_GT(feet().x, 1.0f - 0.4f - 0.02f);
    // The along-wall half of the motion is kept.
    EXPECT_NEAR(feet().z, kRun / std::sqrt(2.0f), 0.05f);
    EXPECT_TRUE(any(cc->collisionFlags() | CollisionFlags::Sides));
}

TEST_F(Controller, SlidesRoundATreeTrunk) {
    start({0, 0, 0}, [](Scene& s) {
        floor(s);
        auto& tree = s.createObject("Tree");
        // The trunk's axis is 0.3 to the right of the player's path, so the contact pushes the
        // player towards negative x.
        tree.transform().setPosition({0.3f, 2, 2});
        auto& trunk = tree.addComponent<CylinderCollider>();
        trunk.radius = 0.3f;
        trunk.height = 4;
    });
    for (int i = 0; i < 180; ++i) frame({0, 0, 1.8f});
    // It went past the trunk, round its side rather than through it.
    EXPECT_GT(feet().z, 3.0f);
    // The two radii add up to 0.7, so clearing the trunk at x = 0.3 means reaching about x = -0.4;
    // 0.69 leaves a little tolerance.
    EXPECT_LT(feet().x, 0.3f - 0.69f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class StepTest : public ::testing::TestWithParam<StepCase>, public PhysicsFixture {};

// Walks into a ledge for 90 frames, with the walk and gravity as separate moves. The step offset
// is left at the controller's default, so these cases also pin that default.
TEST_P(StepTest, ClimbsLedgesUpToTheStepOffset) {
    const StepCase& c = GetParam();
    CharacterController* cc = nullptr;
    load([&](Scene& s) {
        floor(s);
        // The ledge starts at x = 1 and runs on for 10 units.
        box(s, "Ledge", {6, c.height / 2, 0}, {10, c.height, 4});
        cc = &makePlayer(s, {0, 0, 0});
    });
    float fall = 0;
    for (int i = 0; i < 90; ++i) {
        cc->move(Vec3(1.8f * kFrame, 0, 0));
        fall -= 9.81f * kFrame;
        cc->move(Vec3(0, fall * kFrame, 0));
        if (cc->isGrounded()) fall = -2;
        h.step();
    }
    const Vec3 p = cc->transform().position();
    if (c.climbs) {
        // 90 frames of 0.03 units make 2.7, so climbing may cost hardly any forward distance. A
        // blocked player stops at 1.0 - 0.4 = 0.6 and stays on the floor.
        EXPECT_NEAR(p.x, 2.7f, 0.05f);
        EXPECT_NEAR(p.y, c.height, 0.02f);
    } else {
        EXPECT_NEAR(p.x, 1.0f - 0.4f, 0.02f);
        EXPECT_NEAR(p.y, 0.0f, 0.02f);
    }
}

// The limit is bracketed rather than measured: 0.25 must be climbed and 0.6 must not, so a default
// step offset outside that range fails a case.
INSTANTIATE_TEST_SUITE_P(Physics, StepTest,
                         ::testing::Values(StepCase{"kerb0_1", 0.1f, true}, StepCase{"step0_25", 0.25f, true},
                                           StepCase{"ledge0_6", 0.6f, false}, StepCase{"wall1_5", 1.5f, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct LongFrameCase {
    const char* name;
    float dt;
    Vec3 direction;
};

class LongFrame : public ::testing::TestWithParam<LongFrameCase>, public PhysicsFixture {};

// Makes one huge move against a wall only 0.1 thick. At 0.7 s the move is 5.5 * 0.7 = 3.85 units
// and ends far beyond the wall, so checking only the end position would miss it; the path itself
// has to be swept.
TEST_P(LongFrame, DoesNotTunnelThroughAThinWall) {
    const LongFrameCase& c = GetParam();
    CharacterController* cc = nullptr;
    load([&](Scene& s) {
        floor(s);
        box(s, "Wall", {1.55f, 1.5f, 0}, {0.1f, 3, 40});  // faces at x = 1.5 and 1.6
        cc = &makePlayer(s, {0, 0, 0});
    });
    h.engine.time().deltaTime = c.dt;
    // Normalising keeps the move's length the same for diagonal cases, which still carry about
    // 3.44 units towards the wall in 0.7 s.
    cc->move(glm::normalize(c.direction) * kRun * c.dt);
    const Vec3 p = cc->transform().position();
    EXPECT_LE(p.x, 1.5f - 0.4f + 1e-3f);
    EXPECT_GT(p.x, 1.5f - 0.4f - 0.02f);
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, LongFrame,
                         ::testing::Values(LongFrameCase{"headOn0_7s", 0.7f, {1, 0, 0}},
                                           LongFrameCase{"diagonal0_7s", 0.7f, {1, 0, 0.5f}},
                                           LongFrameCase{"headOn2s", 2.0f, {1, 0, 0}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Controller, GroundedOnlyAfterADownwardMoveThatTouchedGround) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    // The order matters, as each move starts where the last one ended: the feet go from 0 up to
    // 0.5, down to 0.4, and then the move of -1.0 is cut short by the floor.
    struct Move {
        Vec3 d;
        bool grounded;
    } moves[] = {
        {{0, -0.05f, 0}, true},   // gravity while standing
        {{0.05f, 0, 0}, false},   // a walk has no downward part
        {{0, 0.5f, 0}, false},    // going up
        {{0, -0.1f, 0}, false},   // still 0.4 in the air
        {{0, -1.0f, 0}, true},    // lands
    };
    for (const Move& m : moves) {
        cc->move(m.d);
        EXPECT_EQ(cc->isGrounded(), m.grounded) << "after y " << m.d.y << ", feet " << feet().y;
    }
    // Reads the flags of the last move, the landing, so it has to stay after the loop.
    EXPECT_TRUE(any(cc->collisionFlags() & CollisionFlags::Below));
}

struct SlopeCase {
    const char* name;
    float riseX;  // height gained per unit of x
};

class Landing : public ::testing::TestWithParam<SlopeCase>, public PhysicsFixture {};

// Drops the player onto a slope and lets gravity alone act for three seconds. The fall of about 8
// units takes roughly 1.3 s, which leaves well over a second in which any sliding would show in x
// or z.
TEST_P(Landing, GravityMovesSettleOnTheHeightfieldWithoutSliding) {
    const SlopeCase& c = GetParam();
    CharacterController* cc = nullptr;
    HeightfieldCollider* ground = nullptr;
    load([&](Scene& s) {
        auto& g = s.createObject("Ground");
        // Shifts the 41 by 41 samples, one unit apart, so they cover -20 to 20. World x = 0.3 is
        // therefore 20.3 in the heightfield's own coordinates, which is what heightAt() is given
        // below.
        g.transform().setPosition({-20, 0, -20});
        std::vector<float> heights(41 * 41);
        for (int z = 0; z < 41; ++z)
            for (int x = 0; x < 41; ++x)
                heights[static_cast<std::size_t>(z * 41 + x)] = c.riseX * static_cast<float>(x) + 0.05f * std::sin(0.7f * static_cast<float>(z));
        ground = &g.addComponent<HeightfieldCollider>();
        ground->setHeights(41, 41, std::move(heights), 1.0f);
        // The ground at x = 0 is 20 * riseX high, so adding that keeps the drop close to 8 units
        // for each slope.
        cc = &makePlayer(s, {0.3f, 8 + 20 * c.riseX, 0.4f});
    });
    float fall = 0;
    for (int i = 0; i < 180; ++i) {
        fall -= 9.81f * kFrame;
        cc->move(Vec3(0, fall * kFrame, 0));
        if (cc->isGrounded() && fall < 0) fall = -2;
        h.step();
    }
    const Vec3 p = cc->transform().position();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, 0.4f, 0.01f);
    // The rounded bottom rests on the slope a little above the point under its centre.
    const float under = ground->heightAt(20.3f, 20.4f);
    EXPECT_GE(p.y, under - 0.01f);
    // A sphere of radius r resting on a slope has its lowest point r * (1 / cos - 1) above the
    // ground straight below its centre. For a rise of 0.577 that is 0.4 * 0.155, about 0.062, plus
    // 0.02 of tolerance.
    EXPECT_LE(p.y, under + 0.4f * (1 / std::cos(std::atan(c.riseX)) - 1) + 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Landing,
                         ::testing::Values(SlopeCase{"flat", 0.0f}, SlopeCase{"gentle15deg", 0.268f},
                                           SlopeCase{"gentle30deg", 0.577f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Controller, CannotWalkUpASteepSlope) {
    start({0, 0, 0}, [](Scene& s) {
        floor(s);
        // A 60-degree ramp rising from x = 1.
        auto& ramp = s.createObject("Ramp");
        // Two triangles form the ramp, which climbs 5.2 over 3 units of x. Being a single plane,
        // it has no ledge for the step logic to climb.
        ramp.addComponent<MeshCollider>().setMesh({{1, 0, -5}, {1, 0, 5}, {4, 5.2f, 5}, {4, 5.2f, -5}}, {0, 1, 2, 0, 2, 3});
    });
    // Two seconds at 1.8 would cover 3.6 units on open ground, so an x below 1.3 means the ramp
    // really held the player back.
    for (int i = 0; i < 120; ++i) frame({1.8f, 0, 0});
    EXPECT_LT(feet().y, 0.35f);
    EXPECT_LT(feet().x, 1.3f);
}

TEST_F(Controller, SeveralMovesInAFrameApplyInOrder) {
    // A wall at x = 1 in the first half of z only: x then z stops at the wall, z then x passes it.
    start({0, 0, 0}, [](Scene& s) {
        floor(s);
        box(s, "Wall", {1.5f, 1.5f, -5}, {1, 3, 10});
    });
    cc->move({2, 0, 0});
    cc->move({0, 0, 3});
    EXPECT_NEAR(feet().x, 0.6f, 0.02f);
    EXPECT_NEAR(feet().z, 3.0f, 1e-3f);
    // Written straight to the transform, so the next move must start from there and not from a
    // position the controller remembered. Starting from the old x of 0.6 would end at 2.6 instead
    // of 2.
    cc->transform().setPosition({0, 0, 0});
    cc->move({0, 0, 3});
    cc->move({2, 0, 0});
    EXPECT_NEAR(feet().x, 2.0f, 1e-3f);
}

TEST_F(Controller, PassesThroughTriggersAndItsOwnColliders) {
    start({0, 0, 0}, [](Scene& s) {
        floor(s);
        box(s, "Volume", {2, 1, 0}, {1, 2, 4}).getComponent<Collider>()->isTrigger = true;
    });
    // The ray target the Vantor looks for rides on the player, inside its capsule.
    auto& target = scene().createObject("RayTarget", &cc->object());
    target.setTag("Player");
    target.transform().setLocalPosition({0, 1, 0.2f});
    target.addComponent<BoxCollider>().size = {0.5f, 1.5f, 0.5f};
    // A second collider on the controller's own object, which must be ignored just like the
    // child's.
    cc->object().addComponent<SphereCollider>().center = {0, 0.5f, 0};
    cc->move({3, 0, 0});
    EXPECT_NEAR(feet().x, 3.0f, 1e-3f);
    // The child collider came along at once.
    RaycastHit hit;
    // Only the child carries the tag, and nothing steps the game between the move and this ray. A
    // hit at x = 3 therefore means the move itself updated the child's collider.
    ASSERT_TRUE(world.raycast({3, 1, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.tag(), "Player");
}

TEST_F(Controller, ControllersBlockEachOther) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    // Leaves cc on the first player, so the moves below push that one towards this one.
    auto& other = makePlayer(scene(), {2, 0, 0});
    other.object().setName("Other");
    cc->move({3, 0, 0});
    // Contact comes when the centres are two radii apart, 0.4 + 0.4 = 0.8, so the player stops at
    // x = 1.2.
    EXPECT_NEAR(feet().x, 2 - 0.8f, 0.02f);
    // A hidden one does not.
    other.object().setActive(false);
    // The path from 1.2 to 4.2 runs straight through the hidden player at x = 2, so the full 3
    // units are covered only if it no longer blocks.
    cc->move({3, 0, 0});
    EXPECT_NEAR(feet().x, 4.2f, 0.02f);
}

TEST_F(Controller, VelocityIsTheLastMoveOverTheFrameTime) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    // Must be set before the move: 1 unit over 0.5 s gives the expected 2.
    h.engine.time().deltaTime = 0.5f;
    cc->move({1, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);
}

TEST_F(Controller, HiddenControllerDoesNotMove) {
    start({0, 0, 0}, [](Scene& s) { floor(s); });
    cc->object().setActive(false);
    cc->move({1, 0, 0});
    EXPECT_EQ(feet(), Vec3(0));
}

// ---- A walk blocked only by tall sides keeps its result instead of trying the step ----

struct SidesCase {
    // One walk for TallSides: where the feet start, a constant velocity in units per second, and a
    // function that builds the scene, ground included.
    const char* name;
    Vec3 start, velocity;
    std::function<void(Scene&)> build;
};

engine::SceneObject& trunk(Scene& s, Vec3 foot, float radius) {
    auto& tree = s.createObject("Tree");
    // Lifted by half the height of 6, so foot is where the trunk's base stands.
    tree.transform().setPosition(foot + Vec3(0, 3, 0));
    tree.addComponent<CylinderCollider>().radius = radius;
    tree.getComponent<CylinderCollider>()->height = 6;
    return tree;
}

float swell(float x, float z) { return 0.3f * std::sin(0.3f * x) + 0.2f * std::cos(0.25f * z); }

void hilly(Scene& s) {
    constexpr int kSide = 41;
    std::vector<float> h(kSide * kSide);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) h[static_cast<std::size_t>(z * kSide + x)] = swell(static_cast<float>(x - 20), static_cast<float>(z - 20));
    auto& g = s.createObject("Ground");
    // Sample 20 lands on world 0, matching the x - 20 and z - 20 used when the heights were filled
    // in.
    g.transform().setPosition({-20, 0, -20});
    g.addComponent<HeightfieldCollider>().setHeights(kSide, kSide, std::move(h), 1.0f);
}

const SidesCase kSidesCases[] = {
    {"intoATrunkAtAnAngle", {0, 0.3f, 0}, {1.5f, 0, 5}, [](Scene& s) { hilly(s); trunk(s, {0.4f, 0, 3}, 0.4f); }},
    {"alongATurnedWall", {0, 0.3f, 0}, {2, 0, 5}, [](Scene& s) {
         hilly(s);
         auto& wall = PhysicsFixture::box(s, "Wall", {2.5f, 1.5f, 4.5f}, {0.4f, 3, 8});
         // Turned off the axes, so sliding along the wall changes x and z together.
         wall.transform().setRotation(angleAxis(25.0f, {0, 1, 0}));
     }},
    {"betweenTwoTrunks", {0, 0.3f, 0}, {0.3f, 0, 5.5f}, [](Scene& s) {
         hilly(s);
         // The trunks' inner sides are at x = -0.4 and 0.45, which leaves 0.85 across x for a
         // capsule 0.8 wide.
         trunk(s, {-0.7f, 0, 3}, 0.3f);
         trunk(s, {0.75f, 0, 3.5f}, 0.3f);
     }},
    {"intoAStandingPlayer", {0, 0.3f, 0}, {0.5f, 0, 4}, [](Scene& s) {
         hilly(s);
         // The extra 0.05 keeps the other player clear of the ground, since the heightfield only
         // matches swell() exactly at its samples.
         makePlayer(s, {0.2f, swell(0.2f, 2.5f) + 0.05f, 2.5f}).object().setName("Other");
     }},
    {"overALowRock", {0, 0.3f, 0}, {0, 0, 3}, [](Scene& s) {
         hilly(s);
         // Centred on the ground line, so half of its 0.5 height sticks out. That 0.25 is a height
         // StepTest expects to be climbed, so here the step still has to be tried.
         PhysicsFixture::box(s, "Rock", {0, swell(0, 2.5f), 2.5f}, {1.2f, 0.5f, 0.6f});
     }},
};

// Replays one case from a fresh scene for each call to run(), so two paths can be compared frame
// by frame under different settings.
class TallSides : public ::testing::TestWithParam<SidesCase>, public PhysicsFixture {
protected:
    // Positions a frame over two seconds, the walk and gravity as one move or as two.
    std::vector<Vec3> run(bool folded) {
        CharacterController* player = nullptr;
        load([&](Scene& s) {
            GetParam().build(s);
            player = &makePlayer(s, GetParam().start);
        });
        std::vector<Vec3> path;
        float fall = 0;
        for (int i = 0; i < 120; ++i) {
            h.engine.time().deltaTime = kFrame;
            fall -= 9.81f * kFrame;
            if (folded) {
                // Joins the walk and the fall into a single sloping move, so the shortcut is also
                // tried on a move that has a downward part.
                player->move(GetParam().velocity * kFrame + Vec3(0, fall * kFrame, 0));
            } else {
                player->move(GetParam().velocity * kFrame);
                player->move(Vec3(0, fall * kFrame, 0));
            }
            if (player->isGrounded()) fall = -2;
            path.push_back(player->transform().position());
            h.step(1, kFrame);
        }
        // Ends the scene so the next run starts from new objects. player is invalid after this,
        // but path holds copies of the positions.
        h.engine.scenes().unloadAll();
        return path;
    }
};

// Compares the walk with the shortcut on against the same walk with it off, which serves as the
// reference. The first run relies on the shortcut being on to begin with.
TEST_P(TallSides, EndWhereTheLiftedWalkWould) {
    for (bool folded : {false, true}) {
        const auto quick = run(folded);
        world.shortcuts().tallSidesShortcut = false;
        const auto lifted = run(folded);
        // Restored before the assertions, because a failing ASSERT leaves the test at once, and
        // the second pass needs the shortcut on again.
        world.shortcuts().tallSidesShortcut = true;
        ASSERT_EQ(quick.size(), lifted.size());
        // Checks each frame rather than just the end, so a failure names the first frame where the
        // paths part, before the difference carries into later ones.
        for (std::size_t i = 0; i < quick.size(); ++i)
            ASSERT_LT(glm::length(quick[i] - lifted[i]), 1e-4f) << (folded ? "folded" : "two moves") << ", frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, TallSides, ::testing::ValuesIn(kSidesCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
