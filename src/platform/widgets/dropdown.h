#pragma once
// A choice among text options: the caption shows the chosen one; a click opens a list of them over
// everything (on a canvas of its own above every other) with a catcher behind it, so a press
// outside the list closes it without acting on what lies under it. Choosing an item sets value and
// closes the list.
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/widgets/selectable.h"
#include "platform/widgets/text.h"

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    EventList<int> onValueChanged;
    // The list's look.
    float itemHeight = 64;
    int maxVisibleItems = 6;
    int itemFontSize = 0;  // 0: the caption's size
    SpritePtr listSprite;  // sliced under the items; a plain panel when not set
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.8f, 0.87f, 1, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};

    void SetValue(int v);  // clamped to the options; tells the listeners on change
    void SetValueWithoutNotify(int v);
    // The chosen option's text; empty without options.
    std::string selectedText() const;
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list_); }
    // The open list's root (its canvas), for scripts and tests; null when closed.
    SceneObject* listObject() const { return list_.Get(); }

    int PointerMask() const override { return Selectable::PointerMask() | PointerHooks::Click; }
    void OnPointerClick(const PointerEvent& e) override;
    Json ShownValue() const override { return Json{{"index", value}, {"option", selectedText()}}; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> list_;
};
