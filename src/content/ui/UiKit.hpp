#pragma once
// The game's interface parts: canvases, panels, labels, buttons, sliders with their caption and value,
// toggles, and rows and columns of them placed by anchors. Every screen builds from these, so every
// screen has the same look and every button is big enough for a thumb.
#include <string>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

namespace content::ui {

using engine::Vec2;
using engine::Vec4;

/// The canvas every screen is laid out on.
inline constexpr Vec2 kReferenceSize{1920, 1080};

/// The smallest side of anything a finger presses, in reference canvas units: 9 mm on a 6-inch
/// 16:9 phone. Its screen is 6 * 25.4 * 16 / sqrt(16^2 + 9^2) = 132.8 mm wide for 1920 units, so
/// 9 mm is 130.1 units; rounded up.
inline constexpr float kMinTouchSize = 131.0f;
/// The shortest face a button shows, in reference canvas units. A finger aims at what it sees, and
/// the phone guides ask for 44 to 48 points: 44 CSS pixels on a page 390 pixels tall (a phone held
/// sideways) is 44 * 1080 / 390 = 121.8 units. A smaller face asked for grows to this height (a square
/// one, an icon, in both directions), still inside its thumb-sized pad.
inline constexpr float kMinFaceHeight = 122.0f;
/// The face a button of `asked` size shows.
Vec2 faceSize(Vec2 asked);

/// Colours of the game's interface.
namespace colors {
inline constexpr Vec4 kText{0.86f, 0.84f, 0.8f, 1};
inline constexpr Vec4 kButtonFace{0.16f, 0.15f, 0.15f, 0.92f};
inline constexpr Vec4 kShade{0.0f, 0.0f, 0.01f, 0.78f};
/// The thin edge round every worn face: old blood, not a warning light.
inline constexpr Vec4 kEdge{0.62f, 0.07f, 0.06f, 0.9f};
/// A switch's outline and its mark.
inline constexpr Vec4 kSwitchBox{0.8f, 0.76f, 0.72f, 1};
inline constexpr Vec4 kSwitchMark{0.78f, 0.12f, 0.1f, 1};
}  // namespace colors

/// How wide the outer slices of a worn face are drawn, in canvas units: its corners and its edge keep
/// this size on a button and on a whole panel alike.
inline constexpr float kWornBorder = 26.0f;

/// Dresses an image as the interface's worn, dark face with its thin red edge (its colour still tints
/// the face; the edge keeps its own).
void wornFace(engine::Image& image);

/// Where a part stands: its anchor in the parent (0..1 each way), its centre's offset from that anchor
/// and its size, in canvas units.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};
inline Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, position, size}; }
inline Place centred(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, position, size}; }

/// A screen-sized canvas laid out on the reference size, inside the safe area.
engine::Canvas& canvas(engine::Scene& s, const char* name, int sortOrder = 0);
/// A bare placed object, for groups of parts.
engine::SceneObject& node(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place);
/// A filled rectangle (or a sprite) at a place.
engine::Image& panel(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place, Vec4 color,
                     engine::BitmapPtr sprite = nullptr);
/// A filled rectangle over the whole parent.
engine::Image& fullPanel(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec4 color);
/// A line of text in the interface colour.
engine::Text& label(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                    std::string text, float fontSize, engine::TextAlign align = engine::TextAlign::Center);

/// A button with a caption on a rounded face. The part a finger can press is at least kMinTouchSize
/// each way, even where the face drawn is smaller.
engine::Button& textButton(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                           std::string text, float fontSize = 50);
/// A button that is a picture (or an invisible pad, with no sprite and a clear colour), with the same
/// smallest touch size. Its face is the returned button's target image.
engine::Button& imageButton(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                            engine::BitmapPtr sprite, Vec4 color);

/// A slider with its caption above-left and its value to the right, named "<name> Caption",
/// "<name> Slider" and "<name> Value".
struct CaptionedSlider {
    engine::Text* caption = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* value = nullptr;
};
struct SliderSpec {
    std::string caption;
    float minValue = 0, maxValue = 1, start = 0;
    bool wholeNumbers = true;
};
CaptionedSlider captionedSlider(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 position,
                                const SliderSpec& spec);

/// A box that turns a mark on and off, at least kMinTouchSize each way.
engine::Toggle& toggle(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place, bool on);

/// Places parts one after another from a start point: down a column or along a row, `gap` units apart
/// edge to edge, all on one anchor.
class Stack {
public:
    enum class Direction { Down, Right };
    Stack(Vec2 anchor, Vec2 firstCentre, float gap, Direction d = Direction::Down)
        : anchor_(anchor), next_(firstCentre), gap_(gap), dir_(d) {}
    /// The place of the next part of this size.
    Place next(Vec2 size);

private:
    Vec2 anchor_;
    Vec2 next_;
    float gap_;
    Direction dir_;
    bool first_ = true;
    float lastHalf_ = 0;
};

/// The part of a button a finger can press, in canvas units.
Vec2 touchSize(const engine::Button& b);

}  // namespace content::ui
