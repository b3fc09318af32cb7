/*
 * Shows the notes of a newer app version, or a short message when there is none. Create checks the
 * interface manager's flag first; Init then takes the notes from UpdateNotes and fills the picture
 * row and the text.
 */
#include "ui/popup_update_app.h"

#include "pools/game_object_extension.h"
#include "core/config_manager.h"
#include "platform/base/log.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/runtime/application.h"
#include "ui/gui_extensions.h"
#include "ui/gui_manager.h"
#include "ui/popup_create.h"
#include "ui/popup_message.h"

namespace {
const char* kNoUpdate = "No newer version was found.";

// The notes fetched from outside when there are any, else the ones shipped with the game.
std::optional<RemoteInforUpdateApp> UpdateNotes() {
    const ConfigManager& config = ConfigManager::Instance();
    const RemoteInforUpdateApp& remote = config.RemoteInforUpdateApp();
    // Either a text or a picture is enough for the fetched notes to win; the two sources are not
    // mixed.
    if (!remote.ContentText.empty() || !remote.TextureConfig.empty()) return remote;
    try {
        return config.RemoteInforUpdateAppLocal();
    } catch (const ConfigError& e) {
        // Faulty shipped notes are logged and treated as no notes, so the popup still opens.
        Log::Warning(std::string("no update notes: ") + e.what());
        return std::nullopt;
    }
}
}  // namespace

PopupUpdateApp* PopupUpdateApp::Create() {
    // Only the store's answer makes news: without it the menu's update button says so in a line.
    if (!GUIManager::Instance()->IsUpdateVailable) {
        PopupMessage::Create(kNoUpdate, Color::FromBytes(0x23, 0x30, 0x4a));
        return nullptr;
    }
    PopupUpdateApp* p = CreatePopup(instance, "PopupUpdateApp");
    if (p) p->Init();
    return p;
}

void PopupUpdateApp::Init() {
    std::optional<RemoteInforUpdateApp> notes = UpdateNotes();
    if (!notes) return;
    // Old pictures are cleared only once there are notes to replace them.
    GUIExtensions::DestroyChildren(parent.Get());
    if (auto icons = notes->TextureIcon(); icons && IconCentent) {
        // Each picture is moved into its texture, so the list is used up by this loop.
        for (Image& image : *icons) {
            SceneObject* icon = GameObjectExtension::Spawn(IconCentent.Get(), {}, parent.Get());
            if (auto* raw = icon->GetComponentInChildren<RawImage>()) raw->texture = GUIExtensions::PictureTexture(std::move(image));
        }
    }
    std::string content;
    // A note "New map" becomes the line " - New map".
    for (const std::string& line : notes->ContentText) content += " - " + line + "\n";
    if (TextContent) TextContent->text = content;
}

void PopupUpdateApp::OpenStore() {
    Application::OpenURL(StoreUrl);
    OnCloseBtnClick();
}

REFLECT(PopupUpdateApp, PopupBase, FIELD(parent), FIELD(IconCentent), FIELD(TextContent), FIELD(StoreUrl),
        METHOD(OpenStore))
