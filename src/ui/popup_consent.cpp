/*
 * Puts the consent question to the player and passes the choice to a callback. Ask opens the form
 * directly or through a routine that waits for the loading screen to go. Both ways end in Create,
 * which stores the callback for Answer.
 */
#include "ui/popup_consent.h"

#include "platform/time/routine.h"
#include "ui/gui_manager.h"
#include "ui/popup_create.h"
#include "ui/popup_loading.h"

namespace {
Routine AskAfterLoading(std::function<void(bool)> answered) {
    co_await Until([] { return !PopupLoading::Instance; });
    PopupConsent::Create(std::move(answered));
}
}  // namespace

void PopupConsent::Ask(std::function<void(bool)> answered) {
    GUIManager* gui = GUIManager::Instance();
    if (PopupLoading::Instance && gui) Routines::Start(gui, AskAfterLoading(std::move(answered)));
    else Create(std::move(answered));
}

PopupConsent* PopupConsent::Create(std::function<void(bool)> answered) {
    PopupConsent* p = CreatePopup(instance, "PopupConsent");
    if (p) p->answered_ = std::move(answered);
    return p;
}

void PopupConsent::Answer(bool allowed) {
    // Moved to a local first, so a second tap finds answered_ empty and the call below does not
    // depend on the closed popup.
    auto answered = std::move(answered_);
    answered_ = nullptr;
    OnCloseBtnClick();
    if (answered) answered(allowed);
}

REFLECT(PopupConsent, PopupBase, METHOD(OnClickAllow), METHOD(OnClickDeny))
