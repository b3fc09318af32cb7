/*
 * Writes resource values to the counters of the battle screen, picking the counter by name, and
 * gives up Instance on destruction.
 */
#include "ui/screen_battle.h"

#include "platform/widgets/text.h"

void ScreenBattle::UpdateShowResource(const std::string& resource, const std::string& value) {
    // Names must match exactly: "coin" finds no counter.
    Ref<Text>* counter = resource == "COIN" ? &coinText
                         : resource == "GEM" ? &gemText
                         : resource == "EXP" ? &expText
                                             : nullptr;
    if (counter && *counter) (*counter)->text = value;
}

void ScreenBattle::OnDestroy() {
    Instance.Release(this);
}

REFLECT(ScreenBattle, ScreenBase, FIELD(coinText), FIELD(expText), FIELD(gemText))
