/*
 * Builds the interface's parts as scene objects, each function creating an object under the given
 * parent and returning a reference to the component the caller adjusts next. Most parts start in
 * node, which fixes anchor, offset and size; panel and label add an image or text to it, and the
 * buttons are composed from those. Sizes pass through atLeastThumb or faceSize, so the area
 * pressed and the face drawn may differ. Stack only computes places and keeps a running position
 * between calls.
 */
#include "content/ui/UiKit.hpp"

#include <algorithm>

#include "content/prefabs/UiSprites.hpp"

namespace content::ui {

namespace {

// Raises each side on its own, so 300 x 60 becomes 300 x 131 and a side already long enough is
// left alone.
Vec2 atLeastThumb(Vec2 size) { return glm::max(size, Vec2(kMinTouchSize)); }

}  // namespace

// Leaves image.color untouched, so a tint set earlier survives; textButton relies on this, since
// it passes its colour to imageButton first.
void wornFace(engine::Image& image) {
    image.sprite = sprites::wornPanel();
    image.sliceSize = kWornBorder;
    image.sliceFraction = sprites::kWornSlice;
    image.frame = sprites::wornEdge();
    image.frameColor = colors::kEdge;
}

engine::Canvas& canvas(engine::Scene& s, const char* name, int sortOrder) {
    auto& o = s.createObject(name);
    auto& c = o.addComponent<engine::Canvas>();
    c.referenceResolution = kReferenceSize;
    c.matchWidthOrHeight = 1.0f;
    c.sortOrder = sortOrder;
    return c;
}

engine::SceneObject& node(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place) {
    auto& o = s.createObject(name, parent);
    o.addComponent<engine::RectTransform>().place(place.anchor, place.position, place.size);
    return o;
}

engine::Image& panel(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place, Vec4 color,
                     engine::BitmapPtr sprite) {
    auto& image = node(s, name, parent, place).addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

// Skips node because the rectangle stretches with its parent instead of having a size of its own.
engine::Image& fullPanel(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec4 color) {
    auto& o = s.createObject(name, parent);
    o.addComponent<engine::RectTransform>().stretch(0);
    auto& image = o.addComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& label(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                    std::string text, float fontSize, engine::TextAlign align) {
    auto& t = node(s, name, parent, place).addComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = colors::kText;
    return t;
}

engine::Button& imageButton(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                            engine::BitmapPtr sprite, Vec4 color) {
    // When both sides are large enough, one object serves as touch area, face and button.
    // Otherwise they split: 300 x 60 gives a 300 x 131 pad holding a 300 x 122 face. Callers
    // should restyle targetImage, not the image on the button's own object, which may be the clear
    // pad.
    if (place.size.x >= kMinTouchSize && place.size.y >= kMinTouchSize) {
        auto& image = panel(s, name, parent, place, color, std::move(sprite));
        auto& button = image.object().addComponent<engine::Button>();
        button.targetImage = &image;
        return button;
    }
    // Smaller than a thumb: the object is the touch pad, thumb-sized and never drawn; its face, the size
    // the screen asks for, is what the player sees and what the button tints.
    auto& o = node(s, name, parent, {place.anchor, place.position, atLeastThumb(place.size)});
    auto& pad = o.addComponent<engine::Image>();
    pad.color = Vec4(0);
    auto& face = panel(s, "Face", &o, centred({0, 0}, faceSize(place.size)), color, std::move(sprite));
    // The Button sits on the pad, so the face leaves touches to it.
    face.raycastTarget = false;
    auto& button = o.addComponent<engine::Button>();
    button.targetImage = &face;
    return button;
}

engine::Button& textButton(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place,
                           std::string text, float fontSize) {
    auto& button = imageButton(s, name, parent, place, nullptr, colors::kButtonFace);
    wornFace(*button.targetImage);
    // The caption hangs from the button's object, not from the face, and its box is cut from the
    // size asked for: 300 x 60 leaves 280 x 50.
    auto& caption =
        label(s, "Caption", &button.object(), centred({0, 0}, place.size - Vec2(20, 10)), std::move(text), fontSize);
    caption.raycastTarget = false;
    return button;
}

CaptionedSlider captionedSlider(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 position,
                                const SliderSpec& spec) {
    CaptionedSlider out;
    const std::string base(name);
    out.caption = &label(s, (base + " Caption").c_str(), parent, centred(position + Vec2(-120, 70), {700, 70}),
                         spec.caption, 46, engine::TextAlign::Left);
    auto& o = node(s, (base + " Slider").c_str(), parent, centred(position, {640, 36}));
    auto& sl = o.addComponent<engine::Slider>();
    // The limits and whole-number mode go in before setValue, so the start value meets the spec's
    // range and not the defaults.
    sl.minValue = spec.minValue;
    sl.maxValue = spec.maxValue;
    sl.wholeNumbers = spec.wholeNumbers;
    sl.setValue(spec.start);
    sl.handleSprite = sprites::disc();
    sl.handleWidth = 54;
    out.slider = &sl;
    // Read back from the slider, so the label shows what it holds, not what was asked. The text is
    // set once here; whoever handles changes updates it through out.value.
    const std::string shown = spec.wholeNumbers ? std::to_string(static_cast<int>(sl.value())) : std::to_string(sl.value());
    out.value = &label(s, (base + " Value").c_str(), parent, centred(position + Vec2(400, 0), {120, 60}), shown, 46);
    return out;
}

engine::Toggle& toggle(engine::Scene& s, const char* name, engine::SceneObject* parent, const Place& place, bool on) {
    auto& o = node(s, name, parent, {place.anchor, place.position, atLeastThumb(place.size)});
    auto& t = o.addComponent<engine::Toggle>();
    // Hollow while off, marked while on: the two states read apart at a glance, not by a shade.
    t.boxColor = colors::kSwitchBox;
    t.markColor = colors::kSwitchMark;
    t.boxSprite = sprites::toggleBox();
    t.markSprite = sprites::toggleMark();
    t.setIsOnWithoutNotify(on);
    return t;
}

// Steps from centre to centre: half the previous part, the gap, then half this one. Heights 100
// and 60 with a gap of 20 move 50 + 20 + 30 = 100 units, downwards being negative y. The first
// call returns the start point unmoved, and each call advances the state, so call once per part,
// in order.
Place Stack::next(Vec2 size) {
    const bool down = dir_ == Direction::Down;
    const float half = (down ? size.y : size.x) * 0.5f;
    if (!first_) {
        const float step = lastHalf_ + gap_ + half;
        if (down)
            next_.y -= step;
        else
            next_.x += step;
    }
    first_ = false;
    lastHalf_ = half;
    return {anchor_, next_, size};
}

// A square or upright face scales whole, 40 x 80 becoming 61 x 122, while a wide one only gains
// height. The check for a height of zero or less also guards the division.
Vec2 faceSize(Vec2 asked) {
    if (asked.y >= kMinFaceHeight || asked.y <= 0) return asked;
    if (asked.x <= asked.y) return asked * (kMinFaceHeight / asked.y);
    return {asked.x, kMinFaceHeight};
}

// Measures the button's own object, so a small button reports its enlarged pad, not its face;
// without a RectTransform the result is zero.
Vec2 touchSize(const engine::Button& b) {
    const auto* rt = b.object().getComponent<engine::RectTransform>();
    return rt ? rt->sizeDelta : Vec2(0);
}

}  // namespace content::ui
