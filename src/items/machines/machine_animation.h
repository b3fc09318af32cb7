#pragma once
// Hands a machine's switch to its animations: the flag ActiveName follows the switch.
#include <string>

#include "platform/scene/object.h"

class Animator;

class AnimatorEditorExtension : public Component {
public:
    Ref<Animator> animator;  // own when empty
    std::string ActiveName = "ReadyActive";

    void OnActive(bool act);

protected:
    void Awake() override;
};
