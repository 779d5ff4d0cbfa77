#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Platform.hpp"

namespace engine {

class Ui;
struct UiLayout;

enum class CanvasScale {
    MatchWidthOrHeight,  ///< blend of width and height ratios by `matchWidthOrHeight`
    Expand,              ///< the whole reference rectangle always fits
    ConstantPixelSize,   ///< one canvas unit is one pixel
};

/// @brief The root of an interface: scales canvas units to pixels and keeps its children in the safe area.
///
/// Canvases draw in `sortOrder`, lower first; equal orders draw in the order they were made.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    CanvasScale scaleMode = CanvasScale::MatchWidthOrHeight;
    /// @brief 0 matches the width, 1 the height; in between blends them.
    float matchWidthOrHeight = 1.0f;
    int sortOrder = 0;
    /// @brief Full-window backgrounds may reach under notches; controls should not.
    bool ignoreSafeArea = false;

    /// @brief Pixels per canvas unit for the current window.
    float scaleFactor() const;
    /// @brief The canvas's rectangle in window pixels (the safe area unless ignored).
    PixelRect pixelRect() const;
    /// @brief The canvas's size in canvas units.
    Vec2 sizeInUnits() const;
    /// @brief The layout its direct children are placed against.
    UiLayout rootLayout() const;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Ui;
    Ui* ui_ = nullptr;
};

}  // namespace engine
