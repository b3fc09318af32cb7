#pragma once
// The lucky box: a press drops one item drawn at random from Items where the finger is, with a
// puff of its effect and its sound.
#include <string>
#include <vector>

#include "items/item_control.h"

class SpawnRandomItem : public ItemControl {
public:
    std::vector<std::string> Items;  // code names it draws from
    std::string FxSpawn;             // effect shown where an item comes; none when empty
    std::string NameSoundSpawn;      // played as an item comes; none when empty

    static constexpr float FxSeconds = 1;

    using ItemControl::Use;
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    // One item drawn from Items at the tool; the code name, or empty when nothing was spawned.
    std::string Use();
};
