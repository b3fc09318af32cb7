/*
 * Registers the component with the battle manager on enabling, if one exists.
 */
#include "battle/listening_event.h"

#include "battle/battle_manager.h"

void ListeningEvent::OnEnable() {
    if (BattleManager::Instance) BattleManager::Instance->RegisterListeningEvent(this);
}

REFLECT(ListeningEvent, Component)
