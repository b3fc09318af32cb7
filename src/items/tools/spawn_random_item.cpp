/*
 * Draws one name from Items, has the SpawnItem hook create it at the tool's position, and adds
 * effect and sound only once that hook has succeeded.
 */
#include "items/tools/spawn_random_item.h"

#include "items/item_hooks.h"
#include "platform/base/log.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"
#include "util/extension_methods.h"

void SpawnRandomItem::OnInit(const std::vector<Vector3>& currentScreenPos) {
    ItemControl::OnInit(currentScreenPos);
    // The base set-up runs first; the draw then happens at once only if UnderFinger holds,
    // otherwise it waits for a call to Use.
    if (UnderFinger()) Use();
}

std::string SpawnRandomItem::Use() {
    std::string code = ExtensionMethods::SimplePickRandom(Items);
    if (code.empty()) return {};
    if (!CallHook(ItemHooks::Get().SpawnItem, code, transform()->position())) {
        Log::Warning("SpawnRandomItem '" + gameObject()->name() + "': no item named '" + code + "'");
        return {};
    }
    if (!FxSpawn.empty()) GameObjectExtension::SpawnEffect(FxSpawn, transform()->position(), FxSeconds);
    if (!NameSoundSpawn.empty() && AudioManager::Instance) AudioManager::Instance->Play(NameSoundSpawn);
    return code;
}

REFLECT(SpawnRandomItem, ItemControl, FIELD(Items), FIELD(FxSpawn), FIELD(NameSoundSpawn))
