/*
 * Checks scene objects and their components: tags, layers, lookup by type, enable notifications
 * and parenting. A counting component records each lifecycle hook, so a test sees both a missing
 * notification and a repeated one. Objects are made directly in the active scene, or by a builder
 * when the moment before the scene goes live matters. Destruction is marked at once, but the
 * objects leave the scene's list only after a stepped frame.
 */
#include <gtest/gtest.h>

#include "core/Recorder.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

struct Probe : Component {
    int attached = 0, detached = 0, enabled = 0, disabled = 0;
    void onAttach() override { ++attached; }
    void onDetach() override { ++detached; }
    void onEnable() override { ++enabled; }
    void onDisable() override { ++disabled; }
};

TEST(SceneObject, NameTagLayerAndComponentsByKind) {
    vtest::EngineHarness h;
    auto& o = h.engine.scenes().activeScene().createObject("door");
    EXPECT_EQ(o.tag(), "Untagged");
    o.setTag("Door");
    o.setLayer(40);
    // Layers stop at 31: 40 is limited to the highest layer, not wrapped round to 8.
    EXPECT_EQ(o.layer(), 31);
    auto& p1 = o.addComponent<Probe>();
    auto& p2 = o.addComponent<Probe>();
    // Two components of one type may share an object; the single lookup returns the one added
    // first.
    EXPECT_EQ(o.getComponent<Probe>(), &p1);
    EXPECT_EQ(o.getComponents<Probe>().size(), 2u);
    // Attaching happens inside addComponent, with no frame needed.
    EXPECT_EQ(p2.attached, 1);
}

TEST(SceneObject, EnableNotificationsWaitUntilTheSceneIsLive) {
    // Written by the builder through a reference capture, so it is null until h.load(0) has run.
    Probe* probe = nullptr;
    vtest::EngineHarness h({{0, "S", [&](Scene& s) {
                                 auto& o = s.createObject("o");
                                 probe = &o.addComponent<Probe>();
                                 EXPECT_EQ(probe->enabled, 0);  // fields can still be set by the builder
                             }}});
    h.load(0);
    EXPECT_EQ(probe->enabled, 1);
    probe->setEnabled(false);
    // Setting the same value again must not notify a second time, so the count stays at 1.
    probe->setEnabled(false);
    EXPECT_EQ(probe->disabled, 1);
    probe->object().setActive(false);  // already off: nothing new
    probe->setEnabled(true);           // enabled, but its object is hidden
    EXPECT_EQ(probe->enabled, 1);
    // The notification held back while the object was hidden arrives now, taking the count from 1
    // to 2.
    probe->object().setActive(true);
    EXPECT_EQ(probe->enabled, 2);
}

TEST(SceneObject, ChildrenFollowParentsAndDieWithThem) {
    vtest::EngineHarness h;
    auto& scene = h.engine.scenes().activeScene();
    auto& parent = scene.createObject("parent");
    auto& child = scene.createObject("child", &parent);
    auto& probe = child.addComponent<Probe>();
    parent.transform().setPosition({1, 2, 3});
    child.transform().setLocalPosition({0, 0, 1});
    EXPECT_EQ(child.parent(), &parent);
    // The parent's z of 3 plus the local 1 gives 4, as the parent has no rotation or scaling.
    EXPECT_FLOAT_EQ(child.transform().position().z, 4.0f);
    EXPECT_EQ(parent.getComponentInChildren<Probe>(), &probe);
    parent.destroy();
    EXPECT_TRUE(child.isDestroyed());
    // The child is already marked as destroyed; the frame is needed before both objects leave
    // scene.objects().
    h.step();
    EXPECT_TRUE(scene.objects().empty());
}

TEST(SceneObject, ReparentingKeepsWorldPlacementWhenAsked) {
    vtest::EngineHarness h;
    auto& scene = h.engine.scenes().activeScene();
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    a.transform().setPosition({5, 0, 0});
    a.transform().setRotation(angleAxis(90, {0, 1, 0}));
    b.transform().setPosition({5, 0, 2});
    // With true, the local placement is recomputed. If (5, 0, 2) were kept as local, a's quarter
    // turn would make it (2, 0, -5) and b would land at (7, 0, -5).
    b.setParent(&a, true);
    EXPECT_NEAR(b.transform().position().z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
    // A parent cannot become a child of its own child.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
}

}  // namespace
