/*
 * Keeps a registry of canvases, rect transforms and widgets, decides which widget gets each
 * finger, and fills the draw list. collect flattens the shown canvases into entries_, back to
 * front with a layout for each widget; hit reads that list backwards and drawing reads it
 * forwards. captures_ remembers where each finger began, so its later moves and its lift go there
 * wherever it has slid. beginFrame routes touches and then runs frameUpdate; afterLateUpdate
 * settles widget state, collects again and draws. The registered pointers are not owned, so a
 * component has to unregister before it is gone.
 */
#include "engine/ui/Ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

Ui::~Ui() {
    // Widgets may outlive us (the scene ends after the test's Ui): they must not call back.
    for (Widget* w : widgets_) w->ui_ = nullptr;
    for (Canvas* c : canvases_) c->ui_ = nullptr;
    for (RectTransform* r : rects_) r->ui_ = nullptr;
    if (Engine::hasCurrent()) Engine::current().withdraw<Ui>(*this);
}

Input* Ui::input() const {
    Input* in = tryService<Input>();
    // The flag is mutable so that this const lookup, made every frame, logs the missing input only
    // once.
    if (!in && !warnedNoInput_) {
        warnedNoInput_ = true;
        debugLog("Ui: no input subsystem; the interface takes no touches");
    }
    return in;
}

const Ui::Node* Ui::node(const SceneObject& o) const {
    auto it = nodes_.find(&o);
    return it == nodes_.end() ? nullptr : &it->second;
}

// nodes_ is keyed by address, so a leftover entry could be mistaken for that of a new object
// placed at the same address.
void Ui::dropIfEmpty(const SceneObject& o) {
    auto it = nodes_.find(&o);
    if (it != nodes_.end() && it->second.empty()) nodes_.erase(it);
}

void Ui::addCanvas(Canvas& c) {
    canvases_.push_back(&c);
    nodes_[&c.object()].canvas = &c;
}

void Ui::removeCanvas(Canvas& c) {
    std::erase(canvases_, &c);
    // The index operator creates a node if there is none; dropIfEmpty then takes such an empty one
    // out again.
    nodes_[&c.object()].canvas = nullptr;
    dropIfEmpty(c.object());
}

void Ui::addRect(RectTransform& r) {
    rects_.push_back(&r);
    Node& n = nodes_[&r.object()];
    // The first rect transform of an object is the one that counts, as getComponent would find it.
    if (!n.rect) n.rect = &r;
}

void Ui::removeRect(RectTransform& r) {
    std::erase(rects_, &r);
    Node& n = nodes_[&r.object()];
    if (n.rect == &r) n.rect = nullptr;
    dropIfEmpty(r.object());
}

void Ui::addWidget(Widget& w) {
    widgets_.push_back(&w);
    nodes_[&w.object()].widgets.push_back(&w);
}

void Ui::removeWidget(Widget& w) {
    std::erase(widgets_, &w);
    if (auto it = nodes_.find(&w.object()); it != nodes_.end()) {
        std::erase(it->second.widgets, &w);
        dropIfEmpty(w.object());
    }
    // Captures and entries hold raw pointers to the widget, so both must forget it here or a later
    // touch or draw would follow a dangling pointer.
    std::erase_if(captures_, [&](const Capture& c) { return c.receiver == &w; });
    std::erase_if(entries_, [&](const Entry& e) { return e.widget == &w; });
}

void Ui::releaseWidget(Widget& w) {
    // Take the captures out first: the pointer-up listeners may hide more widgets.
    std::vector<Capture> mine;
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (it->receiver == &w) {
            mine.push_back(*it);
            it = captures_.erase(it);
        } else {
            ++it;
        }
    }
    // The event carries the layout last stored for the finger but no position, which stays at
    // zero; passing false for over keeps the release from counting as a click.
    for (const Capture& c : mine) {
        PointerEvent e;
        e.pointerId = c.finger;
        e.layout = c.layout;
        w.pointerUp(e, false);
    }
}

Ui::Capture* Ui::capture(long long finger) {
    for (Capture& c : captures_)
        if (c.finger == finger) return &c;
    return nullptr;
}

Widget* Ui::pointerOwner(long long fingerId) const {
    for (const Capture& c : captures_)
        if (c.finger == fingerId) return c.receiver;
    return nullptr;
}

bool Ui::isPointerOverUi(long long fingerId) const {
    return std::any_of(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.finger == fingerId; });
}

// Adds an object's widgets before going down into its children, so parents lie behind their
// children. A disabled widget is left out, but the children of its object are still visited.
void Ui::collectObject(const SceneObject& o, const UiLayout& layout, std::vector<Entry>& out) const {
    if (const Node* n = node(o))
        for (Widget* w : n->widgets)
            if (w->enabled()) out.push_back({w, layout});
    // Later siblings draw over earlier ones.
    for (const Transform* ch : o.transform().children()) {
        const SceneObject& child = ch->object();
        if (!child.activeSelf() || child.isDestroyed()) continue;
        const Node* cn = node(child);
        // A nested canvas is a root of its own, drawn in its own sort order.
        if (cn && cn->canvas) continue;
        collectObject(child, layoutChild(layout, cn ? cn->rect : nullptr, child), out);
    }
}

void Ui::collect(std::vector<Entry>& out) const {
    out.clear();
    std::vector<Canvas*> order = canvases_;
    // The sort is stable, so canvases with equal sortOrder keep the order in which they
    // registered.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* c : order) {
        if (!c->isActiveAndEnabled() || c->object().isDestroyed()) continue;
        collectObject(c->object(), c->rootLayout(), out);
    }
}

// Walks the entries from the front-most back and stops at the first raycast target under p. The
// entry returned is what was hit, while receiver may be a widget on a parent: a label inside a
// button yields the label's entry and the button. With no control up to and including the canvas
// object, the entry comes back with a null receiver.
const Ui::Entry* Ui::hit(Vec2 p, Widget** receiver) const {
    *receiver = nullptr;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Widget* w = it->widget;
        if (!w->takesRaycast() || !w->isActiveAndEnabled() || !contains(w->hitRect(it->layout), p)) continue;
        // The finger goes to the nearest control on the hit object or above it.
        for (const SceneObject* o = &w->object(); o; o = o->parent()) {
            const Node* n = node(*o);
            if (!n) continue;
            for (Widget* h : n->widgets) {
                if (h->handlesPointer() && h->isActiveAndEnabled()) {
                    *receiver = h;
                    return &*it;
                }
            }
            if (n->canvas) break;
        }
        return &*it;
    }
    return nullptr;
}

Widget* Ui::widgetAt(Vec2 p) const {
    Widget* r = nullptr;
    hit(p, &r);
    return r;
}

void Ui::beginFrame(const std::vector<PlatformEvent>&) {
    // Collected afresh because objects may have moved, appeared or gone since the list was last
    // built for drawing.
    collect(entries_);
    Input* in = input();
    if (!in) return;

    auto layoutFor = [&](Widget& w) {
        for (const Entry& e : entries_)
            if (e.widget == &w) return e.layout;
        // A widget that is not in this frame's list, such as one shown by a listener a moment ago,
        // gets its layout worked out directly.
        return layoutOf(w.object());
    };

    for (const Touch& t : in->touches()) {
        PointerEvent e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        switch (t.phase) {
            case TouchPhase::Began: {
                // A finger id that begins again while still owned (its lift was lost) lets go first.
                if (Capture* old = capture(t.fingerId)) {
                    // Copied before the erase, which invalidates old; the capture is also gone
                    // before the listeners run, so releaseWidget cannot send a second pointer up.
                    Capture done = *old;
                    std::erase_if(captures_, [&](const Capture& x) { return x.finger == t.fingerId; });
                    if (done.receiver) {
                        PointerEvent up = e;
                        up.layout = done.layout;
                        done.receiver->pointerUp(up, false);
                    }
                }
                Widget* r = nullptr;
                if (!hit(t.position, &r)) break;
                UiLayout l = r ? layoutFor(*r) : UiLayout{};
                // A null receiver is stored too: isPointerOverUi then reports the finger as taken
                // while pointerOwner gives null. The capture goes in before pointerDown, so a
                // widget hidden by its own press is still released properly.
                captures_.push_back({t.fingerId, r, l});
                if (r) {
                    e.layout = l;
                    r->pointerDown(e);
                }
                break;
            }
            case TouchPhase::Moved: {
                Capture* c = capture(t.fingerId);
                if (!c || !c->receiver) break;
                // Stored as well as sent, so that a release by hiding can pass on the latest
                // layout.
                c->layout = layoutFor(*c->receiver);
                e.layout = c->layout;
                // c must not be used after this call, since a listener may hide the widget and so
                // change captures_.
                c->receiver->pointerDrag(e);
                break;
            }
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Capture* c = capture(t.fingerId);
                if (!c) break;
                Capture done = *c;
                std::erase_if(captures_, [&](const Capture& x) { return x.finger == t.fingerId; });
                if (!done.receiver) break;
                Widget* now = nullptr;
                // A click needs a real lift, not a cancel, with the same control still topmost
                // under the finger. Pressing a button's label and lifting over its icon counts, as
                // both lead to the same button.
                bool over = t.phase == TouchPhase::Ended && hit(t.position, &now) && now == done.receiver;
                e.layout = layoutFor(*done.receiver);
                done.receiver->pointerUp(e, over);
                break;
            }
        }
    }

    // Listeners above may have hidden widgets: check each again before its turn. None can be gone:
    // objects are only destroyed at the end of the frame or when a load is swapped in.
    std::vector<Widget*> live;
    // The widgets are copied out because removeWidget erases from entries_, which would break a
    // loop running over it.
    live.reserve(entries_.size());
    for (const Entry& en : entries_) live.push_back(en.widget);
    for (Widget* w : live)
        if (w->isActiveAndEnabled()) w->frameUpdate(*this);
}

void Ui::afterLateUpdate() {
    if (!Engine::hasCurrent()) return;
    UiDrawList& list = Engine::current().uiDrawList;
    list.clear();
    // State first (tints, checkmarks), so what is shown this frame is already settled when collected.
    std::vector<Widget*> all = widgets_;
    // Runs over a copy, so a widget registered or removed during prepareDraw does not disturb the
    // loop.
    for (Widget* w : all)
        if (w->isActiveAndEnabled()) w->prepareDraw();
    // The entries from beginFrame are out of date here: prepareDraw can enable or disable other
    // widgets, as Toggle does with its checkmark.
    collect(entries_);
    for (const Entry& e : entries_) e.widget->draw(e.layout, list);
}

BitmapPtr Ui::discSprite() {
    // Built on the first call and then shared by every caller, so a change to its pixels would
    // show wherever the disc is used.
    static const BitmapPtr disc = [] {
        constexpr int n = 64;
        auto b = std::make_shared<Bitmap>(n, n);
        const float r = n * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Measured from pixel centres, with the disc's centre at 32, 32. Pixel 0, 31 lies
                // about 31.504 away, so its coverage is about 0.496 and its alpha 126; a corner
                // pixel, about 44.5 away, clamps to 0.
                float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
                // One pixel of soft edge keeps the rim smooth at any size.
                float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                b->pixel(x, y)[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        return BitmapPtr(std::move(b));
    }();
    return disc;
}

}  // namespace engine
