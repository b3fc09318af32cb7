#include "ui/popup_tutorials.h"

#include "core/game_manager.h"
#include "platform/widgets/text.h"
#include "services/tracking_manager.h"
#include "ui/popup_create.h"
#include "util/enum_text.h"

PopupTutorials* PopupTutorials::Create(RawSaveGameKey rawSaveGameKey) {
    PopupTutorials* p = CreatePopup(instance, "PopupTutorials");
    if (p) p->Init(rawSaveGameKey);
    return p;
}

void PopupTutorials::OpenBeginUnlessFinished() {
    if (!GameManager::IsFinishTutorial(RawSaveGameKey::TUTORIAL_BEGIN)) Create(RawSaveGameKey::TUTORIAL_BEGIN);
}

void PopupTutorials::Init(RawSaveGameKey rawSaveGameKey) {
    key_ = rawSaveGameKey;
    const TemplateRef* demoTemplate = nullptr;
    const std::string* caption = nullptr;
    switch (rawSaveGameKey) {
        case RawSaveGameKey::TUTORIAL_BEGIN: demoTemplate = &Begin, caption = &CaptionBegin; break;
        case RawSaveGameKey::TUTORIAL_UNIT: demoTemplate = &Unit, caption = &CaptionUnit; break;
        case RawSaveGameKey::TUTORIAL_WEAPON: demoTemplate = &Weapon, caption = &CaptionWeapon; break;
        default: return;
    }
    if (*demoTemplate) {
        demo.Reset(demoTemplate->Get()->Instantiate());
        if (demo) demo->transform()->SetPosition(DemoPlace);
    }
    if (_text) _text->text = *caption;
}

void PopupTutorials::OnCloseBtnClick() {
    if (demo) Destroy(demo.Get());
    demo.Reset();
    GameManager::SaveKeyFinish(key_);
    TrackingManager::TrackingFinishTus(EnumName(key_));
    PopupBase::OnCloseBtnClick();
}

REFLECT(PopupTutorials, PopupBase, FIELD(Begin), FIELD(Unit), FIELD(Weapon), FIELD(CaptionBegin), FIELD(CaptionUnit),
        FIELD(CaptionWeapon), FIELD(_text), METHOD(OnCloseBtnClick))
REFLECT(PopupTutorialsVer2, PopupBase)
