/*
 * Opens a timed message popup: Create fills in the text and colour, and Init starts a routine that
 * ends in OnCloseBtnClick.
 */
#include "ui/popup_message.h"

#include "pools/game_object_extension.h"
#include "platform/widgets/text.h"
#include "ui/popup_create.h"

PopupMessage* PopupMessage::Create(const std::string& value, Color _color, float Delay) {
    PopupMessage* p = CreatePopup(instance, "PopupMessage", [](PopupMessage* old) {
        GameObjectExtension::DespawnDelay(old->gameObject(), ReplacedLinger);
    });
    if (p) p->Init(value, _color, Delay);
    return p;
}

void PopupMessage::Init(const std::string& value, Color _color, float Delay) {
    if (Caption) {
        Caption->text = value;
        Caption->color = _color;
    }
    // A Delay of zero or below falls back to DelayNormal, so 0 gives 1.5 s unless that reflected
    // field was set otherwise.
    Routines::Start(this, CloseAfter(Delay > 0 ? Delay : DelayNormal));
}

Routine PopupMessage::CloseAfter(float seconds) {
    // Real time: a message shown while the game is paused still goes away.
    co_await WaitRealtime(seconds);
    OnCloseBtnClick();
}

REFLECT(PopupMessage, PopupBase, FIELD(Caption), FIELD(DelayNormal))
