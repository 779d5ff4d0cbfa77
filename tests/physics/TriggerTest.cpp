// Trigger volumes: one entry per visit, for moving colliders, teleports and character controllers.
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/CharacterController.hpp"

using namespace engine;
using vtest::PhysicsFixture;

namespace {

class EntryLog : public Behaviour {
public:
    std::vector<std::string> entries;  // names of the colliders' objects, in order
    void onTriggerEnter(Collider& other) override { entries.push_back(other.object().name()); }
};

class Triggers : public ::testing::Test, public PhysicsFixture {
protected:
    static constexpr Vec3 kOutside{6, 1, 0};
    static constexpr Vec3 kInside{0, 1, 0};

    void SetUp() override {
        load([](Scene& s) {
            auto& volume = box(s, "Volume", {0, 1, 0}, {2, 2, 2});
            volume.getComponent<BoxCollider>()->isTrigger = true;
            volume.addComponent<EntryLog>();
            auto& vantor = s.createObject("Vantor");
            vantor.setTag("Vantor");
            vantor.transform().setPosition(kOutside);
            vantor.addComponent<CapsuleCollider>().radius = 0.3f;
            vantor.addComponent<EntryLog>();
        });
    }
    std::vector<std::string>& volumeLog() { return find("Volume").getComponent<EntryLog>()->entries; }
    SceneObject& vantor() { return find("Vantor"); }
    void moveVantor(Vec3 p) {
        vantor().transform().setPosition(p);
        h.step();
    }
};

TEST_F(Triggers, EnterStayLeaveReenterCountsEachVisitOnce) {
    struct Step {
        Vec3 at;
        std::size_t entries;
    } steps[] = {
        {kOutside, 0},        // still outside
        {{2, 1, 0}, 0},       // approaching: capsule reaches x = 1.7, the face is at 1
        {{1.2f, 1, 0}, 1},    // crossing the face counts as entering
        {kInside, 1},         // staying inside raises nothing more
        {{0.3f, 1.2f, 0}, 1}, // moving about inside neither
        {kOutside, 1},        // leaving is silent
        {{0.5f, 1, 0}, 2},    // coming back is a new entry
    };
    for (const Step& s : steps) {
        moveVantor(s.at);
        EXPECT_EQ(volumeLog().size(), s.entries) << "at x=" << s.at.x;
    }
    h.step(5);
    EXPECT_EQ(volumeLog().size(), 2u);
    EXPECT_EQ(volumeLog().front(), "Vantor");
}

TEST_F(Triggers, TeleportIntoTheVolumeCountsAsEntering) {
    moveVantor({40, 1, 40});
    moveVantor(kInside);
    ASSERT_EQ(volumeLog().size(), 1u);
    // And out and straight back in, one frame each.
    moveVantor({-40, 1, 0});
    moveVantor(kInside);
    EXPECT_EQ(volumeLog().size(), 2u);
}

TEST_F(Triggers, EnteringObjectHearsOfTheVolumeToo) {
    moveVantor(kInside);
    auto& own = vantor().getComponent<EntryLog>()->entries;
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0], "Volume");
}

TEST_F(Triggers, HiddenOrDisabledSidesRaiseNothing) {
    vantor().setActive(false);
    moveVantor(kInside);
    EXPECT_TRUE(volumeLog().empty());
    // Shown again while inside: it has just arrived.
    vantor().setActive(true);
    h.step();
    EXPECT_EQ(volumeLog().size(), 1u);

    moveVantor(kOutside);
    find("Volume").getComponent<BoxCollider>()->setEnabled(false);
    moveVantor(kInside);
    EXPECT_EQ(volumeLog().size(), 1u);
}

TEST_F(Triggers, TriggerInsideTriggerRaisesNothing) {
    vantor().getComponent<Collider>()->isTrigger = true;
    moveVantor(kInside);
    EXPECT_TRUE(volumeLog().empty());
}

TEST_F(Triggers, DestroyedVisitorLeavesNoDanglingEntry) {
    moveVantor(kInside);
    vantor().destroy();
    h.step(2);
    EXPECT_EQ(volumeLog().size(), 1u);
    auto& again = scene().createObject("Second");
    again.addComponent<SphereCollider>().radius = 0.2f;
    h.step();
    ASSERT_EQ(volumeLog().size(), 2u);
    EXPECT_EQ(volumeLog().back(), "Second");
}

TEST_F(Triggers, CharacterControllerWalksIn) {
    PhysicsFixture::floor(scene(), -0.05f);  // clear of the volume's bottom face
    auto& player = scene().createObject("Player");
    player.transform().setPosition({-4, -0.05f, 0});
    auto& cc = player.addComponent<CharacterController>();
    cc.center = {0, 1, 0};
    cc.radius = 0.4f;
    h.step();
    for (int i = 0; i < 60 && volumeLog().empty(); ++i) {
        Vec3 before = player.transform().position();
        cc.move({0.1f, -0.01f, 0});
        h.step();
        // A trigger never stops the controller.
        EXPECT_NEAR(player.transform().position().x - before.x, 0.1f, 1e-4f);
    }
    ASSERT_EQ(volumeLog().size(), 1u);
    EXPECT_EQ(volumeLog()[0], "Player");
    EXPECT_GT(player.transform().position().x, -1.5f);
    EXPECT_LT(player.transform().position().x, -1.3f);
}

}  // namespace
