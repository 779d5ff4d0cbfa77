/*
 * Checks that a Ref reads empty once its target is gone, by whatever route, and stays valid until
 * then. The parameterised test ends a scene object in each of the Ending ways while refs of three
 * types watch it. The plain tests cover reused addresses, copies and empty refs, using Note where
 * no scene is needed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

struct Page : Behaviour {};
struct Battery : Behaviour {};
struct Note : Tracked {
    int text = 0;
};

// Every way an object can go while someone holds a ref to it.
enum class Ending { ObjectDestroyed, ParentDestroyed, SceneUnloaded, SceneReplaced };

class RefEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(RefEnding, ARefReadsEmptyOnceItsObjectIsGoneAndNotBefore) {
    vtest::EngineHarness h({{0, "Woods", [](Scene& s) {
                                 auto& parent = s.createObject("pages");
                                 s.createObject("page", &parent).addComponent<Page>();
                             }},
                            {1, "Other", [](Scene&) {}}});
    h.load(0);
    // This raw pointer dangles after the step below, so the later checks go through the refs
    // alone.
    SceneObject* object = h.engine.scenes().activeScene().find("page");
    ASSERT_NE(object, nullptr);
    Ref<Page> page = object->getComponent<Page>();
    Ref<SceneObject> holder = object;
    // A ref converted to the base type must follow the same object and end with it.
    Ref<Behaviour> asBase = page;
    ASSERT_TRUE(page);
    EXPECT_EQ(asBase.get(), page.get());

    switch (GetParam()) {
        case Ending::ObjectDestroyed: object->destroy(); break;
        case Ending::ParentDestroyed: object->parent()->destroy(); break;
        case Ending::SceneUnloaded: h.engine.scenes().unloadAll(); break;
        case Ending::SceneReplaced: h.engine.scenes().loadSceneAsync(1); break;
    }
    // unloadAll is left out because this test does not require the page to outlive that call; the
    // other three endings take effect during the next step.
    if (GetParam() != Ending::SceneUnloaded) {
        EXPECT_TRUE(page) << "marked objects live to the end of the frame";
    }
    h.step();
    EXPECT_FALSE(page);
    EXPECT_EQ(page.get(), nullptr);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(holder);
    EXPECT_EQ(page, Ref<Page>()) << "an ended ref equals an empty one";
}

// A new Ending needs both a case in the switch and an entry here, or it is never exercised.
INSTANTIATE_TEST_SUITE_P(Endings, RefEnding,
                         ::testing::Values(Ending::ObjectDestroyed, Ending::ParentDestroyed, Ending::SceneUnloaded,
                                           Ending::SceneReplaced));

TEST(Ref, ANewObjectAtTheOldAddressIsNotTheOldOne) {
    auto first = std::make_unique<Note>();
    // Kept only to compare addresses, never to reach the freed Note.
    Note* address = first.get();
    Ref<Note> ref = first.get();
    first.reset();
    // The allocator likes to hand the freed block straight back; the ref must still read empty.
    auto second = std::make_unique<Note>();
    if (second.get() != address) GTEST_SKIP() << "the allocator did not reuse the address";
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<Note>(second.get()));
}

TEST(Ref, ACopiedObjectHasALifeOfItsOwn) {
    auto original = std::make_unique<Note>();
    Ref<Note> toOriginal = original.get();
    // Copying must give the new Note its own tracking; if it shared the original's, toCopy would
    // read empty after the reset below.
    Note copy = *original;
    Ref<Note> toCopy = &copy;
    original.reset();
    EXPECT_FALSE(toOriginal);
    EXPECT_EQ(toCopy.get(), &copy) << "the copy is not tied to the original's end";
}

TEST(Ref, TwoRefsToOneObjectAndEmptyRefs) {
    vtest::EngineHarness h;
    auto& o = h.engine.scenes().activeScene().createObject("battery");
    Battery& b = o.addComponent<Battery>();
    // Covers each way to make a ref: from a reference, from a pointer, by default and from
    // nullptr.
    Ref<Battery> a = b, c = &b, none, null = nullptr;
    EXPECT_EQ(a, c);
    EXPECT_EQ(none, null);
    EXPECT_FALSE(none);
    EXPECT_EQ(a->object().name(), "battery");
    a.reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(c) << "resetting one ref leaves the others";
}

}  // namespace
