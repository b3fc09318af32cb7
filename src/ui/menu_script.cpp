// The item menu in scripts and on the command line: `select CODE` opens the item's tab and presses
// its button as a player would; `--list` prints every code name the catalog lets a player spawn.
#include <algorithm>

#include "core/config_manager.h"
#include "platform/runtime/app.h"
#include "platform/runtime/script.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/widget_script.h"
#include "ui/data_tap.h"
#include "ui/package_item.h"
#include "ui/screen_main.h"

namespace {
constexpr TabType kTabs[] = {TabType::MONSTER, TabType::EXPLOSIVES, TabType::MILITARY, TabType::NAUTURAL_DISASTER,
                             TabType::DEVIL,   TabType::ALIEN_TECH, TabType::UNIT,     TabType::MATERIAL,
                             TabType::BUILDING};

std::string TabName(TabType t) { return reflect::EnumTraits<TabType>::Table().Name(static_cast<long long>(t)); }

// select CODE
bool Select(const ScriptCommand& c, std::string& error) {
    const std::string& code = c.args[0];
    ScreenMain* menu = ScreenMain::Instance.Get();
    if (!menu || !menu->gameObject()->activeInHierarchy()) return error = "the battle screen is not shown", false;
    auto listed = [&](TabType t) {
        std::vector<std::string> names = menu->ListFeature(t);
        return std::find(names.begin(), names.end(), code) != names.end();
    };
    const TabType* tab = std::find_if(std::begin(kTabs), std::end(kTabs), listed);
    if (tab == std::end(kTabs)) return error = "no item '" + code + "' in any tab of the menu", false;
    bool unitList = *tab >= TabType::UNIT;
    bool open = menu->CurrentTab() == *tab && (unitList ? menu->UnitListShown() : menu->ItemListShown());
    if (!open && !Widgets::Press("Tab" + TabName(*tab), &error)) return false;
    DataTap* button = menu->FindButton(code);
    if (!button) return error = "'" + code + "' has no button in the " + TabName(*tab) + " tab", false;
    if (button->Locked()) {
        std::string when = button->packageItem && button->packageItem->_isCountDown
                               ? " (it opens in " + PackageItem::FormatClock(button->packageItem->_timer) + ")"
                               : "";
        return error = "'" + code + "' is locked" + when, false;
    }
    // Scrolled into view first, as a player would: the button to the middle of the view, by where it
    // stands in the list (ad cells among the buttons are wider than they are), laid out first since
    // the tab may have filled the list just now.
    Canvas::ForceUpdateCanvases();
    ScrollRect* scroll = unitList ? menu->ScrollUnit.Get() : menu->ScrollItem.Get();
    auto* at = button->gameObject()->GetComponent<RectTransform>();
    RectTransform* view =
        scroll ? (scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<RectTransform>()) : nullptr;
    if (scroll && scroll->content && at && view) {
        Rect content = scroll->content->ScreenRect(), shown = view->ScreenRect();
        float hidden = content.width - shown.width;
        if (hidden > 0)
            scroll->SetHorizontalNormalizedPosition((at->ScreenCenter().x - content.x - shown.width / 2) / hidden);
    }
    if (!Widgets::Press(button->gameObject()->Path(), &error)) return false;
    if (!menu->CurrentDataSpawn() || menu->CurrentDataSpawn()->CodeName != code)
        return error = "pressing '" + code + "' did not select it", false;
    return true;
}

bool ListCatalog(std::string& text, std::string& error) {
    ConfigManager& config = ConfigManager::Instance();
    try {
        config.ReadAllConfigs();
    } catch (const std::exception& e) {
        return error = e.what(), false;
    }
    for (TabType t : kTabs) {
        std::string name = TabName(t);
        text += name + ":";
        if (auto it = config.memoryConfig.find(name); it != config.memoryConfig.end())
            for (const ConfigItem& item : it->second.ConfigItems) text += " " + item.CodeName;
        text += "\n";
    }
    return true;
}

const bool registered = [] {
    RegisterScriptVerb("select", {1, 1, 0, 0, Select});
    App::SetListing(ListCatalog);
    return true;
}();
}  // namespace
