/*
 * Drives widgets by name for scripts: it finds the widget, checks that a pointer at its centre
 * would reach it, then sends pointer and text events to the event system. Press, Drag, TypeInto
 * and Choose are built on PressDown and Release, which share the one script pointer. Slide makes
 * the same reach check but sets the value directly. DumpShown goes the other way and reports the
 * visible widgets as JSON.
 */
#include "platform/widgets/widget_script.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/selectable.h"
#include "platform/widgets/slider.h"

namespace Widgets {
namespace {
// Returns false so that callers can report and leave in one statement; a null error just drops the
// reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The widget's rectangle once the canvases are laid out, or null with the reason.
RectTransform* Target(const std::string& path, std::string* error) {
    Canvas::ForceUpdateCanvases();
    SceneObject* o = FindShown(path);
    if (!o) {
        Fail(error, "no shown widget '" + path + "'");
        return nullptr;
    }
    return o->GetComponent<RectTransform>();
}

// The centre of the widget, when a finger there would reach it (or something inside it).
bool Reachable(RectTransform* r, Vector2& at, std::string* error) {
    at = r->ScreenCenter();
    SceneObject* top = EventSystem::TopmostAt(at);
    // The topmost object may be a child, such as the label on a button, and still counts as the
    // widget itself.
    if (top && top->transform()->IsChildOf(r->transform())) return true;
    return Fail(error, "'" + r->gameObject()->Path() + "' is not under the pointer at its centre (" +
                           (top ? "covered by '" + top->Path() + "'" : "nothing there takes the pointer") + ")");
}
}  // namespace

SceneObject* FindShown(const std::string& nameOrPath) {
    SceneObject* o = SceneObject::Find(nameOrPath);
    // A match is taken here only when it has a rectangle under a canvas; otherwise the search
    // below gets its turn.
    if (o && o->GetComponent<RectTransform>() && o->GetComponent<RectTransform>()->canvas()) return o;
    // A name may belong to other objects first; look through the canvases in drawing order.
    for (Canvas* c : Canvas::Active())
        for (const LayoutNode& n : c->nodes()) {
            RectTransform* r = n.ref.Get();
            if (!r || !r->gameObject()->activeInHierarchy()) continue;
            SceneObject* g = r->gameObject();
            const std::string path = g->Path();
            // The slash in front keeps the match to whole path parts: "Ok" finds "Popup/Ok" but
            // not "Popup/BigOk". The first match in drawing order wins.
            if (g->name() == nameOrPath || path == nameOrPath ||
                (path.size() > nameOrPath.size() && path.ends_with("/" + nameOrPath)))
                return g;
        }
    return nullptr;
}

bool PressDown(const std::string& path, std::string* error) {
    RectTransform* r = Target(path, error);
    Vector2 at;
    // Target has already filled in the error when r is null, so Reachable is skipped and the
    // reason stays.
    if (!r || !Reachable(r, at, error)) return false;
    EventSystem::PointerDown(kScriptPointer, at);
    return true;
}

bool Release(std::string* error) {
    const PointerEvent* e = EventSystem::Pointer(kScriptPointer);
    if (!e) return Fail(error, "nothing is held");
    // The pointer goes up where it last was, so a release after a drag ends at the drag's last
    // point.
    EventSystem::PointerUp(kScriptPointer, e->position);
    return true;
}

bool Press(const std::string& path, std::string* error) { return PressDown(path, error) && Release(error); }

bool Drag(const std::string& path, Vector2 by, int steps, std::string* error) {
    if (!PressDown(path, error)) return false;
    // Copied before the first move, so every step is measured from the press point and rounding
    // does not add up. A move by (80, 0) in 8 steps visits 10, 20 and so on up to exactly 80.
    Vector2 from = EventSystem::Pointer(kScriptPointer)->position;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; i++) EventSystem::PointerMove(kScriptPointer, from + by * (float(i) / float(steps)));
    return Release(error);
}

bool TypeInto(const std::string& path, const std::string& text, std::string* error) {
    RectTransform* r = Target(path, error);
    if (!r) return false;
    auto* input = r->GetComponent<InputField>();
    if (!input) return Fail(error, "'" + path + "' is not a text input");
    if (!Press(path, error)) return false;
    // Typed text goes to the event system and not to this input, so the focus is checked first;
    // otherwise the letters could not be counted on to land here.
    if (!input->isFocused()) return Fail(error, "'" + path + "' did not take the text (not interactable?)");
    EventSystem::TextInput(text);
    EventSystem::PressEditKey(EditKey::Submit);
    return true;
}

bool Slide(const std::string& path, float value, std::string* error) {
    RectTransform* r = Target(path, error);
    if (!r) return false;
    auto* slider = r->GetComponent<Slider>();
    if (!slider) return Fail(error, "'" + path + "' is not a slider");
    Vector2 at;
    if (!Reachable(r, at, error)) return false;
    // Checked here because SetValue is called directly, without the pointer events.
    if (!slider->IsInteractable()) return Fail(error, "'" + path + "' is not interactable");
    slider->SetValue(value);
    return true;
}

bool Choose(const std::string& path, const std::string& option, std::string* error) {
    RectTransform* r = Target(path, error);
    if (!r) return false;
    auto* dropdown = r->GetComponent<Dropdown>();
    if (!dropdown) return Fail(error, "'" + path + "' is not a dropdown");
    // When several options have the same text, the first one is chosen.
    auto it = std::find(dropdown->options.begin(), dropdown->options.end(), option);
    if (it == dropdown->options.end()) return Fail(error, "'" + path + "' has no option '" + option + "'");
    // A list that is already open is left as it is, and the dropdown is not pressed again.
    if (!dropdown->IsExpanded() && !Press(path, error)) return false;
    if (!dropdown->IsExpanded()) return Fail(error, "'" + path + "' did not open (not interactable?)");
    // Items are found by their index in options, so the third option is looked up as "Item 2"
    // under the list object's name.
    std::string item = dropdown->listObject()->name() + "/List/Content/Item " +
                       std::to_string(it - dropdown->options.begin());
    // The item may lie outside the list's view; bring it in first.
    Canvas::ForceUpdateCanvases();
    if (SceneObject* o = FindShown(item))
        if (auto* scroll = dropdown->listObject()->GetComponentInChildren<ScrollRect>()) {
            RectTransform* ir = o->GetComponent<RectTransform>();
            Rect view = scroll->GetComponent<RectTransform>()->WorldBounds();
            Rect b = ir->WorldBounds();
            float scale = ir->canvas()->scaleFactor();
            // World bounds are divided by the canvas scale because anchoredPosition is in canvas
            // units: an item reaching 30 below the view at scale 2 moves the content up by 15.
            if (b.yMin() < view.yMin()) scroll->content->anchoredPosition.y += (view.yMin() - b.yMin()) / scale;
            if (b.yMax() > view.yMax()) scroll->content->anchoredPosition.y -= (b.yMax() - view.yMax()) / scale;
        }
    // Press lays the canvases out again before taking the centre, so the scrolled position counts.
    // If the item cannot be found, its error is the one reported.
    return Press(item, error);
}

Json DumpShown() {
    Canvas::ForceUpdateCanvases();
    Json out = Json::array();
    for (Canvas* c : Canvas::Active())
        for (const LayoutNode& n : c->nodes()) {
            RectTransform* r = n.ref.Get();
            // Fully transparent widgets are left out, as they cannot be seen.
            if (!r || n.alpha <= 0) continue;
            SceneObject* o = r->gameObject();
            Json kinds = Json::array();
            std::string text;
            Json value;
            bool interactable = true, control = false;
            for (auto& comp : o->components()) {
                if (!comp->isActiveAndEnabled()) continue;
                auto* g = dynamic_cast<Graphic*>(comp.get());
                auto* s = dynamic_cast<Selectable*>(comp.get());
                auto* sv = dynamic_cast<ScrollRect*>(comp.get());
                if (!g && !s && !sv) continue;
                if (const auto* t = reflect::Registry::Of(comp.get())) kinds.push_back(t->name);
                // The first graphic on the object with any text supplies it.
                if (g && text.empty()) text = g->ShownText();
                if (s) {
                    control = true;
                    interactable = s->IsInteractable();
                    if (value.is_null()) value = s->ShownValue();
                }
                // A scroll view reports its position as the value, replacing one taken from a
                // control earlier on the same object.
                if (sv) value = Json::array({sv->normalizedPosition().x, sv->normalizedPosition().y});
            }
            // Objects without an enabled graphic, control or scroll view, such as plain
            // containers, are not listed.
            if (kinds.empty()) continue;
            Rect b = r->WorldBounds();
            // A widget scrolled wholly out of its clipping area is skipped, while one that is
            // partly visible stays in.
            if (n.clipped && !b.Overlaps(n.clip)) continue;
            Rect s = r->ScreenRect();
            Json e{{"path", o->Path()}, {"kinds", kinds}, {"rect", Json::array({s.x, s.y, s.width, s.height})}};
            if (!text.empty()) e["text"] = text;
            if (!value.is_null()) e["value"] = value;
            if (control) e["interactable"] = interactable;
            out.push_back(std::move(e));
        }
    return out;
}
}  // namespace Widgets
