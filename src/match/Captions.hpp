#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace game {

/// Short captions for the sounds that matter, in the player's language, when the options ask for them:
/// each sound watched where it is played (a source that starts, a source whose volume swells past a
/// level, the thunder's light coming on), the newest shown for a few seconds on a dark plate.
class Captions : public engine::Behaviour {
public:
    explicit Captions(const MenuState& menu) : menu_(menu) {}

    enum class Cue {
        Starts,     ///< the source starts playing (or starts over), with `clip` on it when one is given
        RisesPast,  ///< the source's volume rises to `level`; heard again once it has fallen under half of it
        LightsUp,   ///< the light is switched on
    };
    struct Sound {
        loc::TextId caption;
        Cue cue = Cue::Starts;
        const engine::AudioSource* source = nullptr;
        engine::AudioClipPtr clip;  ///< Starts: only with this clip on the source (a door's opening or closing)
        float level = 0.0f;
        const engine::Light* light = nullptr;
    };
    std::vector<Sound> sounds;              // scene
    engine::RectTransform* plate = nullptr;  // scene: the caption's dark plate, hidden while nothing is said
    engine::Text* label = nullptr;           // scene: on the plate

    static constexpr float kShownSeconds = 3.0f;
    /// Two sounds at once (the static and the heart rise with the same meter) are both read: the second
    /// waits until the first has been up this long, and no more than kMostWaiting wait.
    static constexpr float kLeastShownSeconds = 1.0f;
    static constexpr std::size_t kMostWaiting = 3;
    /// The seconds are counted in frames of at most this long, so a caption stays up for 30 frames at
    /// the least: the few long frames of a stalled phone cannot take it away before it is read.
    static constexpr float kLongestCountedFrame = 0.1f;
    /// The plate reaches this far past the text on each side (canvas units), and never past its own
    /// width as built, which the layout keeps clear of every control.
    static constexpr float kPadding = 36.0f;

    /// The same words told by their sound's own part (hear) are not shown again within this long of the
    /// last time, so a meter hovering at the heart's line does not keep the plate flickering.
    static constexpr float kRetellSeconds = 10.0f;

    /// Reads the captions choice; with it off nothing is ever shown.
    void create() override;
    void update() override;

    /// Captions a sound that its own part tells of as it starts (the hunt's sounds), when the player
    /// asked for captions and these words were not shown in the last kRetellSeconds.
    void hear(loc::TextId caption);

    bool isOn() const { return on_; }
    /// The caption on screen, or empty.
    std::string_view shownText() const;

private:
    /// Shows the caption now, or once the one on screen has been read.
    void offer(loc::TextId caption);
    void say(loc::TextId caption);

    struct Heard {
        bool playing = false;
        float time = 0.0f;
        bool armed = true;
        bool lit = false;
    };
    const MenuState& menu_;
    bool on_ = false;
    float left_ = 0.0f;
    float widest_ = 0.0f;
    std::vector<Heard> heard_;
    float clock_ = 0.0f;
    struct Told {
        loc::TextId caption;
        float at;
    };
    std::vector<Told> told_;
    std::vector<loc::TextId> toldNow_;
    std::vector<loc::TextId> waiting_;
    loc::TextId shown_ = loc::TextId::Count;
};

}  // namespace game
