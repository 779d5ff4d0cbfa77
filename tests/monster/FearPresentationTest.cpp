// What the player sees and hears of the meter: the static picture and its two sounds, the death
// static, the picture's grade, and the face (its rush and its look) and skin that follow the stored choice.
#include "content/prefabs/VantorArt.hpp"
#include "engine/core/Animator.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "monster/FearPicture.hpp"
#include "monster/StaticEffect.hpp"
#include "monster/VantorFixture.hpp"
#include "state/SettingsKeys.hpp"
#include "harness/Flashes.hpp"
#include "harness/GameStateAccess.hpp"

#include <cmath>

using namespace engine;
using vtest::VantorTest;

namespace {

class StaticTest : public VantorTest {
protected:
    void SetUp() override {
        VantorTest::SetUp();
        placeVantor(0, -80);  // far behind: the Vantor itself adds nothing
    }
    game::StaticEffect& effect() { return *vantor.staticEffect; }
    AudioSource& noise() { return *effect().static01Audio; }
    AudioSource& second() { return *effect().static02Audio; }
    // The meter as the effect reads it this frame (the Vantor's recovery runs first).
    void holdMeter(float fear) { vtest::match().VantorAI.fear = fear + ai().recoverFear; }
};

TEST_F(StaticTest, PictureAndNoiseFollowTheMeter) {
    for (float fear : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        holdMeter(fear);
        h.step();
        EXPECT_NEAR(vantor.staticImage->color.a, fear, 1e-6f);
        EXPECT_NEAR(noise().volume(), fear, 1e-6f);
    }
    EXPECT_TRUE(noise().isPlaying());
    EXPECT_TRUE(second().isPlaying());
}

TEST_F(StaticTest, TheSecondStaticRisesFromPointSevenTwoAndCutsOutAtOne) {
    const float dt = 0.25f, step = game::StaticEffect::kSecondStaticFade * dt;
    struct Row {
        float fear, before, after;
    } rows[] = {
        {0.72f, 0.0f, step},            // exactly at the line: rises
        {0.7199f, 0.5f, 0.5f - step},   // just below: falls
        {0.9f, 0.95f, 1.0f},            // held within 0..1
        {0.3f, 0.05f, 0.0f},
        {1.0f, 0.5f, 0.0f},             // raised by the fade and cut in the same frame
    };
    for (const Row& r : rows) {
        second().setVolume(r.before);
        holdMeter(r.fear);
        h.step(1, dt);
        EXPECT_NEAR(second().volume(), r.after, 1e-5f) << "meter " << r.fear;
    }
}

TEST_F(StaticTest, FrozenWhileEffectsAreOff) {
    holdMeter(0.4f);
    second().setVolume(0.3f);
    h.step();
    vtest::match().Dead.canStaticEffect = false;
    for (float fear : {0.8f, 1.0f, 0.0f}) {
        holdMeter(fear);
        h.step();
        EXPECT_NEAR(vantor.staticImage->color.a, 0.4f, 1e-6f);
        EXPECT_NEAR(noise().volume(), 0.4f, 1e-6f);
        EXPECT_NEAR(second().volume(), 0.3f - 0.6f / 60.0f, 1e-5f);
    }
}

TEST_F(StaticTest, DeathStaticShowsWhileDeadAndItsAnimationKeepsTheFlag) {
    SceneObject& dead = vantor.deadStaticImage->object();
    auto* animator = dead.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(dead.activeSelf());
    vtest::match().Dead.isDead = true;
    h.step();
    EXPECT_TRUE(dead.activeSelf());
    EXPECT_TRUE(animator->getBool("isDead"));
    // It moves: a picture of snow, not a still.
    const Vec4 before = vantor.deadStaticImage->uv;
    h.step();
    EXPECT_NE(vantor.deadStaticImage->uv, before);
    vtest::match().Dead.isDead = false;
    h.step();
    EXPECT_FALSE(dead.activeSelf());
    EXPECT_TRUE(animator->getBool("isDead"));  // never set back, only hidden
}

TEST_F(StaticTest, TheStaticPictureIsSnowOnTheMoveAndTakesNoFingers) {
    const Vec4 first = vantor.staticImage->uv;
    h.step();
    const Vec4 second = vantor.staticImage->uv;
    h.step();
    EXPECT_NE(first, second);
    EXPECT_NE(second, vantor.staticImage->uv);
    EXPECT_FALSE(vantor.staticImage->raycastTarget);
    EXPECT_FALSE(vantor.jumpscareImage->raycastTarget);
    EXPECT_FALSE(vantor.deadStaticImage->raycastTarget);
}

// The stored skin: the face at death and the figure's dress follow it; any number of no skin is
// the default, read without going past the end of the list.
struct SkinCase {
    const char* name;
    bool stored;
    std::int32_t value;
    int expected;
};
class SkinChoice : public VantorTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinChoice, FaceAndFigureFollowTheStoredSkin) {
    const SkinCase& c = GetParam();
    auto& store = h.engine.settings();
    if (c.stored) store.setInt(keys::skinSelected.name, c.value);
    h.step();
    const auto& art = content::vantor::skin(c.expected);
    EXPECT_EQ(vantor.jumpscareImage->sprite, art.jumpscare);
    EXPECT_EQ(vantor.body->material()->texture, art.texture);
    EXPECT_EQ(vantor.body->mesh(), art.body);
    EXPECT_EQ(vantor.glow->mesh(), art.glow);
}

INSTANTIATE_TEST_SUITE_P(Vantor, SkinChoice,
                         ::testing::Values(SkinCase{"NoKey", false, 0, 0}, SkinCase{"Default", true, 0, 0},
                                           SkinCase{"Pumpkin", true, 1, 1}, SkinCase{"Dark", true, 2, 2},
                                           SkinCase{"PastTheList", true, 3, 0}, SkinCase{"Negative", true, -1, 0},
                                           SkinCase{"Huge", true, 2147483647, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(VantorTest, TheGlowHidesWithTheBody) {
    h.step();
    EXPECT_TRUE(vantor.glow->enabled());
    vantor.body->setEnabled(false);  // as a revive or a re-teleport does
    h.step();
    EXPECT_FALSE(vantor.glow->enabled());
    vantor.body->setEnabled(true);
    h.step();
    EXPECT_TRUE(vantor.glow->enabled());
}

TEST(VantorArt, FiguresStandAboutTwoPointSixTallWithPicturesForEverySkin) {
    for (int skin = 0; skin < content::vantor::kSkinCount; ++skin) {
        const auto& s = content::vantor::skin(skin);
        ASSERT_TRUE(s.body && s.texture && s.glow && s.jumpscare);
        const Bounds& b = s.body->bounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.03f);
        EXPECT_NEAR(b.max.y, content::vantor::kHeight, 0.08f);
        EXPECT_LT(b.max.x - b.min.x, 0.9f);  // thin: arms and all
        EXPECT_EQ(s.jumpscare->width * 9, s.jumpscare->height * 16);
        for (const Vec3& n : s.body->normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        // Its glowing parts sit on the head.
        EXPECT_GT(s.glow->bounds().min.y, 2.2f);
    }
}

}  // namespace

namespace {

// The picture's grade follows the meter: what each level of fear asks of the renderer, and what the
// renderer keeps of it at the lowest level and with fewer flashes.
struct GradeCase {
    float fear;
    bool fringes, tremble;
};
class FearGrade : public VantorTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(FearGrade, ThePictureDarkensAndSplitsAsTheMeterRises) {
    const GradeCase& c = GetParam();
    placeVantor(0, -80);
    engine::Renderer& renderer = h.systems.renderer;
    auto gradeAt = [&](int level, bool reduced) {
        renderer.setQualityLevel(level);
        renderer.setReducedFlashing(reduced);
        vtest::match().VantorAI.fear = c.fear + ai().recoverFear;
        engine::Vec2 moved(0);
        engine::PictureGrade g;
        // A few frames: the tremble passes through zero now and then.
        for (int i = 0; i < 6; ++i) {
            h.step();
            g = renderer.lastPictureGrade();
            moved = glm::max(moved, glm::abs(g.shift));
        }
        g.shift = moved;
        return g;
    };
    const engine::PictureGrade calm = game::FearPicture::gradeAt(0.0f, 0, 0.0);
    const engine::PictureGrade high = gradeAt(2, false);
    EXPECT_GE(high.vignette, calm.vignette);
    EXPECT_GT(high.vignette, 0.0f) << "even a calm night has its vignette";
    EXPECT_GT(high.grain, 0.0f);
    EXPECT_EQ(high.fringe > 0, c.fringes);
    EXPECT_EQ(high.shift != engine::Vec2(0), c.tremble);
    const engine::PictureGrade low = gradeAt(0, false);
    EXPECT_FLOAT_EQ(low.vignette, high.vignette) << "level 0 keeps the vignette";
    EXPECT_EQ(low.grain, 0.0f);
    EXPECT_EQ(low.fringe, 0.0f);
    EXPECT_EQ(low.shift, engine::Vec2(0));
    const engine::PictureGrade reduced = gradeAt(2, true);
    EXPECT_GT(reduced.grain, 0.0f);
    EXPECT_EQ(reduced.fringe, 0.0f);
    EXPECT_EQ(reduced.shift, engine::Vec2(0));
}

INSTANTIATE_TEST_SUITE_P(Vantor, FearGrade,
                         ::testing::Values(GradeCase{0.0f, false, false}, GradeCase{0.5f, false, false},
                                           GradeCase{0.75f, true, true}, GradeCase{0.9f, true, true},
                                           GradeCase{1.0f, true, true}));

TEST(FearGrade, EveryPartGrowsWithTheMeter) {
    engine::PictureGrade last = game::FearPicture::gradeAt(0.0f, 0, 0.0);
    for (float fear = 0.05f; fear <= 1.0001f; fear += 0.05f) {
        const engine::PictureGrade g = game::FearPicture::gradeAt(fear, 0, 0.0);
        EXPECT_GT(g.vignette, last.vignette) << fear;
        EXPECT_GT(g.edge, last.edge) << fear;
        EXPECT_GT(g.grain, last.grain) << fear;
        EXPECT_GE(g.fringe, last.fringe) << fear;
        last = g;
    }
}

// The face at death rushes in from the frame it is shown: small and far at first, past the screen's
// edges a quarter of a second later, shaking as it hits unless fewer flashes were asked for; shown
// again (a second death) it rushes in again.
class Lunge : public VantorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Lunge, TheFaceRushesInAndShakesAsItHits) {
    const bool reduced = GetParam();
    h.systems.renderer.setReducedFlashing(reduced);
    placeVantor(0, -80);
    engine::SceneObject& face = vantor.jumpscareImage->object();
    auto* rect = face.getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    for (int death = 0; death < 2; ++death) {
        SCOPED_TRACE("death " + std::to_string(death + 1));
        face.setActive(true);
        h.step();
        EXPECT_LT(face.transform().localScale().x, 0.4f) << "it starts far off";
        EXPECT_LT(vantor.deadStaticImage->color.a, 0.2f) << "the snow lets it through as it comes";
        float biggest = 0, shook = 0;
        for (int frame = 1; frame < 60; ++frame) {
            h.step();
            biggest = std::max(biggest, face.transform().localScale().x);
            shook = std::max(shook, glm::length(rect->anchoredPosition));
            if (frame == 15) {
                EXPECT_GE(face.transform().localScale().x, 1.05f) << "at a quarter of a second it fills the screen";
            }
        }
        EXPECT_GT(face.transform().localScale().x, 1.0f) << "it stays past the screen's edges";
        EXPECT_LT(biggest, 1.2f);
        EXPECT_FLOAT_EQ(vantor.jumpscareImage->color.a, 1.0f);
        EXPECT_GT(vantor.deadStaticImage->color.a, 0.35f) << "and closes over it after";
        if (reduced) {
            EXPECT_EQ(shook, 0.0f);
        } else {
            EXPECT_GT(shook, 10.0f);
        }
        EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0)) << "the shake is over within a second";
        face.setActive(false);
        h.step();
    }
}

INSTANTIATE_TEST_SUITE_P(Vantor, Lunge, ::testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "FewerFlashes" : "Flashes"); });

// Each skin's face is its own creature, lit from below and melting into the night at its border: the
// middle lit and opaque, the border clear; the default's ashen face grey, the pumpkin's carving warm,
// the wraith's eyes violet.
TEST(VantorArt, EachSkinsFaceAtDeathIsItsOwnLitCreature) {
    struct Mean {
        double r = 0, g = 0, b = 0, a = 0;
        int n = 0;
    };
    auto mean = [](const engine::Bitmap& p, int x0, int y0, int x1, int y1) {
        Mean m;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* px = p.pixel(x, y);
                m.r += px[0];
                m.g += px[1];
                m.b += px[2];
                m.a += px[3];
                ++m.n;
            }
        m.r /= m.n;
        m.g /= m.n;
        m.b /= m.n;
        m.a /= m.n;
        return m;
    };
    std::vector<std::vector<std::uint8_t>> seen;
    for (int skin = 0; skin < content::vantor::kSkinCount; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        // The skin's pictures are held while read: skin() hands them out by value.
        const auto art = content::vantor::skin(skin);
        const engine::Bitmap& p = *art.jumpscare;
        const int w = p.width, hgt = p.height;
        const Mean middle = mean(p, w * 2 / 5, hgt / 4, w * 3 / 5, hgt * 3 / 4);
        const Mean corner = mean(p, 0, 0, w / 10, hgt / 10);
        EXPECT_EQ(middle.a, 255.0);
        EXPECT_EQ(p.pixel(0, 0)[3], 0);
        EXPECT_EQ(p.pixel(w - 1, hgt / 2)[3], 0);
        EXPECT_EQ(p.pixel(w / 2, hgt - 1)[3], 0);
        EXPECT_GT(middle.r + middle.g + middle.b, 3 * 25.0) << "the face is lit";
        EXPECT_GT(middle.r + middle.g + middle.b, 4 * (corner.r + corner.g + corner.b)) << "and the night round it is not";
        // The eyes' band: the brightest of it is the creature's own light.
        int bx = 0, by = 0, best = -1;
        for (int y = hgt / 5; y < hgt / 2; ++y)
            for (int x = w / 3; x < w * 2 / 3; ++x) {
                const std::uint8_t* px = p.pixel(x, y);
                if (px[0] + px[1] + px[2] > best) best = px[0] + px[1] + px[2], bx = x, by = y;
            }
        const Mean eyes = mean(p, std::max(bx - 6, 0), std::max(by - 4, 0), std::min(bx + 6, w), std::min(by + 4, hgt));
        const Mean glowRound = mean(p, std::max(bx - 24, 0), std::max(by - 16, 0), std::min(bx + 24, w), std::min(by + 16, hgt));
        if (skin == content::vantor::kDefaultSkin) {
            EXPECT_LT(std::abs(middle.r - middle.b), 0.35 * middle.r) << "ashen, not coloured";
            EXPECT_GT(best, 3 * 200) << "pale points of light in the sockets";
            EXPECT_LT(std::abs(eyes.r - eyes.b), 0.3 * eyes.r) << "white, not coloured";
        } else if (skin == content::vantor::kPumpkinSkin) {
            EXPECT_GT(middle.r, 2.5 * middle.b) << "orange";
            EXPECT_GT(glowRound.r, 1.6 * glowRound.b) << "the carving burns warm";
        } else {
            EXPECT_GT(glowRound.b, 1.2 * glowRound.g) << "violet eyes";
            EXPECT_LT(middle.r + middle.g + middle.b, 3 * 90.0) << "a dark face";
        }
        seen.push_back(p.rgba());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_NE(seen[1], seen[2]);
}

}  // namespace

// Reduced flashing: the static picture follows the meter at a capped pace whatever the frame time, so
// no meter (the worst is one that jumps between empty and full every frame, or a death's leap to full)
// makes it flash more than three times a second; the noise still follows the meter at once. Off, as it
// comes, the picture is the meter exactly, and such a meter flashes it many times a second.
struct Flicker {
    const char* name;
    float frame;       ///< seconds a frame
    double period;     ///< the meter's square wave between 0 and 1, seconds a cycle (0: one leap to full)
    bool reduced;
};

class StaticFlashes : public VantorTest, public ::testing::WithParamInterface<Flicker> {
protected:
    void SetUp() override {
        if (GetParam().reduced) h.engine.settings().setInt(keys::reducedFlashing.name, 1);
        VantorTest::SetUp();
        placeVantor(0, -80);
    }
};

TEST_P(StaticFlashes, NeverMoreThanThreeASecondWithReducedFlashing) {
    const Flicker& c = GetParam();
    game::StaticEffect& effect = *vantor.staticEffect;
    EXPECT_EQ(effect.reducedFlashing(), c.reduced);
    std::vector<std::pair<double, float>> opacity;
    const double start = h.engine.time().time;
    float before = vantor.staticImage->color.a;
    while (h.engine.time().time - start < 4.0) {
        const double t = h.engine.time().time - start;
        const float fear = c.period == 0 ? 1.0f : (std::fmod(t, c.period) < c.period * 0.5 ? 1.0f : 0.0f);
        vtest::match().VantorAI.fear = fear + ai().recoverFear;
        h.step(1, c.frame);
        const float a = vantor.staticImage->color.a;
        EXPECT_NEAR(effect.static01Audio->volume(), fear, 1e-5f) << "the noise must still follow the meter";
        if (c.reduced) {
            EXPECT_LE(std::abs(a - before),
                      game::StaticEffect::kReducedOpacityPerSecond * std::min(c.frame, game::StaticEffect::kLongestStep) + 1e-5f);
        } else {
            EXPECT_NEAR(a, fear, 1e-6f) << "without the option the picture is the meter";
        }
        before = a;
        opacity.push_back({h.engine.time().time, a});
    }
    // A fifth of the picture's opacity is about a tenth of the screen's light over the night.
    const int most = vtest::mostFlashesInASecond(opacity, 0.2f);
    if (c.reduced) {
        EXPECT_LE(most, 3);
    } else if (c.period > 0 && c.period < 0.3) {
        EXPECT_GT(most, 3) << "the case does not flash without the option: it proves nothing";
    }
    if (c.period == 0) {
        EXPECT_NEAR(opacity.back().second, 1.0f, 1e-5f) << "the picture never reaches the meter";
    }
}

INSTANTIATE_TEST_SUITE_P(Meter, StaticFlashes,
                         ::testing::Values(Flicker{"EveryFrame60", 1 / 60.0f, 2 / 60.0, true},
                                           Flicker{"EveryFrame60Off", 1 / 60.0f, 2 / 60.0, false},
                                           Flicker{"TenAsecond30", 1 / 30.0f, 0.1, true},
                                           Flicker{"TenAsecond30Off", 1 / 30.0f, 0.1, false},
                                           Flicker{"FourAsecond", 1 / 60.0f, 0.25, true},
                                           Flicker{"FourAsecondOff", 1 / 60.0f, 0.25, false},
                                           Flicker{"TwoAsecond", 1 / 60.0f, 0.5, true},
                                           Flicker{"LongFrames", 0.4f, 0.8, true},
                                           Flicker{"LeapToFull", 1 / 60.0f, 0, true},
                                           Flicker{"LeapToFullOff", 1 / 60.0f, 0, false}),
                         [](const auto& row) { return std::string(row.param.name); });
