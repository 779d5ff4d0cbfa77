// The advertising question: asked over the menu at the first start before any advertisement, answered
// by one tap, kept in the settings, handed to the advertising service (which starts only then), asked
// again from the options, and never waited for in a match.
#include <string>

#include "content/Scenes.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "frontend/MenuFixture.hpp"

namespace {

using vtest::MenuTest;

struct Answer {
    const char* button;
    int stored;
    friend std::ostream& operator<<(std::ostream& o, const Answer& a) { return o << a.button; }
};

class FirstStart : public vtest::MenuTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(FirstStart, AsksBeforeAnyAdvertisementAndOneTapAnswersForGood) {
    firstStart = true;
    engine::BuiltInAdNetwork& net = h.systems.adNetwork;
    open();
    h.stepSeconds(10);
    ASSERT_TRUE(shown("Consent Panel"));
    // Nothing loads while the question is open: no advertisement can come before the answer.
    EXPECT_FALSE(net.started());
    EXPECT_FALSE(net.isReady("interstitial"));
    ASSERT_TRUE(h.tap(GetParam().button));
    EXPECT_FALSE(shown("Consent Panel"));
    EXPECT_EQ(store().getInt("adsPersonalised"), GetParam().stored);
    EXPECT_FALSE(store().hasPendingChanges());
    EXPECT_TRUE(net.started());
    EXPECT_EQ(net.personalised(), GetParam().stored == 1);
    h.stepSeconds(engine::BuiltInAdNetwork::kFirstLoadSeconds + 0.1);
    EXPECT_TRUE(net.isReady("interstitial"));
    // Then the brightness, the first start's other question, and one tap on DONE gives the menu back.
    ASSERT_TRUE(shown("Brightness Panel"));
    ASSERT_TRUE(h.tap("Brightness Done Button"));
    EXPECT_FALSE(shown("Brightness Panel"));
    ASSERT_TRUE(h.tap("Start Game Button"));
    h.stepSeconds(0.2);
    EXPECT_TRUE(shown("Map Panel"));
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstStart,
                         ::testing::Values(Answer{"Consent Personalised Button", 1}, Answer{"Consent Not Personalised Button", 0}),
                         [](const auto& row) { return std::string(row.param.stored ? "Personalised" : "NotPersonalised"); });

TEST_F(MenuTest, AnsweredOnceTheQuestionWaitsInTheOptionsAndTheAnswerStartsTheService) {
    store().setInt("adsPersonalised", 1);
    store().save();
    open();
    h.step();
    EXPECT_FALSE(shown("Consent Panel"));
    EXPECT_TRUE(h.systems.adNetwork.started());
    EXPECT_TRUE(h.systems.adNetwork.personalised());
    main().optionsButton();
    h.stepSeconds(0.2);
    ASSERT_TRUE(h.tap("Ad Choice Button"));
    EXPECT_TRUE(shown("Consent Panel"));
    ASSERT_TRUE(h.tap("Consent Not Personalised Button"));
    EXPECT_FALSE(shown("Consent Panel"));
    EXPECT_EQ(store().getInt("adsPersonalised"), 0);
    EXPECT_FALSE(h.systems.adNetwork.personalised());
    EXPECT_TRUE(shown("Options Panel"));
}

TEST(AdConsentInAMatch, AMatchReachedWithoutTheMenuNeverWaitsForTheQuestion) {
    vtest::GameHarness h;
    h.load(content::kForest);
    h.stepSeconds(engine::BuiltInAdNetwork::kFirstLoadSeconds + 0.1);
    EXPECT_TRUE(h.systems.adNetwork.started());
    EXPECT_TRUE(h.systems.adNetwork.isReady("interstitial"));
}

}  // namespace
