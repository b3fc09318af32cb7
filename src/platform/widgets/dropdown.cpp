/*
 * Keeps a chosen index within the options, mirrors its text in the caption, and builds the open
 * list anew whenever it is shown. Show makes a separate root object with a click catcher and, over
 * it, a scrolling panel with one button per option; list_ refers to that root and doubles as the
 * open flag. A row's button runs SetValue and then Hide, the catcher just Hide. The root is no
 * child of the dropdown, so disabling or destroying the dropdown has to close it explicitly.
 */
#include "platform/widgets/dropdown.h"

#include <limits>

#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout_element.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/scroll_rect.h"

namespace {
SceneObject* Child(const std::string& name, Transform* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetLayer(parent->gameObject()->layer());
    RectTransform::Require(o)->Stretch();
    return o;
}
}  // namespace

void Dropdown::SetValueWithoutNotify(int v) {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; hence the separate case.
    value = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int before = value;
    SetValueWithoutNotify(v);
    // Compares the clamped value: with 3 options and value 2, SetValue(9) tells no one.
    if (value != before) onValueChanged.Invoke(value);
}

std::string Dropdown::selectedText() const {
    return value >= 0 && value < int(options.size()) ? options[size_t(value)] : std::string();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->text = selectedText();
}

// Brings a value set before the start into range and fills the caption, without telling the
// listeners.
void Dropdown::Start() { SetValueWithoutNotify(value); }

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    RectTransform* own = rectTransform();
    Canvas* parentCanvas = own ? own->canvas() : nullptr;
    if (IsExpanded() || !parentCanvas || options.empty()) return;
    float scale = parentCanvas->scaleFactor();

    // A canvas of its own above every other, at the same scale.
    SceneObject* root = SceneObject::Create("DropdownList");
    root->SetLayer(gameObject()->layer());
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = std::numeric_limits<int>::max();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = scale;
    list_ = root;

    // Created before the panel, so it lies behind it. The image is invisible but still a ray-cast
    // target, which is what lets the button catch the press.
    SceneObject* blocker = Child("Blocker", root->transform());
    blocker->AddComponent<UIImage>()->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });

    // Under the dropdown when it fits, above it otherwise.
    Rect shown = own->WorldBounds();
    int visible = std::min(int(options.size()), std::max(1, maxVisibleItems));
    float height = itemHeight * float(visible);
    // World bounds divided by scale are canvas units. With the lower edge at 300, scale 2 and rows
    // of 64, two rows fit below (150 - 128 = 22), three do not (150 - 192 = -42) and the list
    // opens upwards.
    bool below = shown.yMin() / scale - height >= 0;
    SceneObject* panel = SceneObject::Create("List", root->transform());
    panel->SetLayer(root->layer());
    RectTransform* pr = RectTransform::Require(panel);
    pr->SetAnchors({0, 0}, {0, 0});
    pr->pivot = {0, below ? 1.f : 0.f};
    pr->anchoredPosition = {shown.xMin() / scale, (below ? shown.yMin() : shown.yMax()) / scale};
    pr->sizeDelta = {shown.width / scale, height};
    auto* bg = panel->AddComponent<UIImage>();
    bg->sprite = listSprite;
    bg->imageType = listSprite ? ImageType::Sliced : ImageType::Simple;
    bg->color = listColor;
    panel->AddComponent<RectMask>();
    auto* scroll = panel->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;

    SceneObject* content = Child("Content", panel->transform());
    RectTransform* cr = content->GetComponent<RectTransform>();
    cr->SetAnchors({0, 1}, {1, 1});
    cr->pivot = {0.5f, 1};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    // The content grows to the sum of its rows' preferred heights, which gives the scroll view
    // something to scroll when there are more rows than the panel shows.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = cr;

    int fontSize = itemFontSize > 0 ? itemFontSize : captionText ? captionText->fontSize : 32;
    for (int i = 0; i < int(options.size()); i++) {
        SceneObject* item = Child("Item " + std::to_string(i), content->transform());
        item->AddComponent<LayoutElement>()->preferredHeight = itemHeight;
        item->AddComponent<UIImage>()->color = i == value ? selectedItemColor : itemColor;
        // Choosing the current option again tells no listeners but still closes the list.
        item->AddComponent<Button>()->onClick.AddListener([this, i] {
            SetValue(i);
            Hide();
        });
        SceneObject* label = Child("Label", item->transform());
        label->GetComponent<RectTransform>()->sizeDelta = {-2 * itemHeight * 0.25f, 0};
        auto* t = label->AddComponent<Text>();
        t->text = options[size_t(i)];
        t->fontSize = fontSize;
        t->alignment = Alignment::MiddleLeft;
        t->color = itemTextColor;
        t->wrap = false;
        t->raycastTarget = false;
    }
    // The chosen option in view: the content is pinned at its top, rows go down.
    cr->anchoredPosition = {0, itemHeight * float(std::clamp(value, 0, int(options.size()) - visible))};
}

void Dropdown::Hide() {
    SceneObject* root = list_.Get();
    // Cleared before the root is switched off, so IsExpanded is already false and a nested Hide
    // returns early.
    list_.Reset();
    if (!root) return;
    // Out of sight at once; gone at the end of the frame, as a hook of one of its buttons may be
    // the caller.
    root->SetActive(false);
    Destroy(root);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

REFLECT(Dropdown, Selectable, FIELD(options), FIELD(value), FIELD(captionText), FIELD(onValueChanged),
        FIELD(itemHeight), FIELD(maxVisibleItems), FIELD(itemFontSize), FIELD(listSprite), FIELD(listColor),
        FIELD(itemColor), FIELD(selectedItemColor), FIELD(itemTextColor), METHOD(SetValue), METHOD(Show), METHOD(Hide))
