/*
 * Shows one tutorial demonstration with its caption and records the tutorial as finished on
 * closing. Init picks template and caption by key and places the demonstration at DemoPlace;
 * ShowOnScreen then links its camera to the popup's picture through a render target. The key kept
 * in key_ is what the close saves and reports.
 */
#include "ui/popup_tutorials.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "services/tracking_manager.h"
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
    // An unset template skips only the demonstration; the caption is still set.
    if (*demoTemplate) {
        demo.Reset(demoTemplate->Get()->Instantiate());
        if (demo) demo->transform()->SetPosition(DemoPlace);
        if (demo) ShowOnScreen(demo->GetComponentInChildren<Camera>());
    }
    if (_text) _text->text = *caption;
}

void PopupTutorials::ShowOnScreen(Camera* cam) {
    if (!cam) return;
    // Without a screen to draw into, the demonstration's camera would paint over the battle.
    if (!_screen) {
        cam->SetEnabled(false);
        return;
    }
    // This size serves a screen that has no RectTransform.
    Vector2 size{720, 380};
    if (auto* rect = _screen->gameObject()->GetComponent<RectTransform>()) size = rect->size();
    // Each side is kept to at least 16 pixels, so a rect of size 0 still gives a 16 by 16 target.
    auto picture = Texture::RenderTarget(std::max(int(size.x), 16), std::max(int(size.y), 16));
    cam->targetTexture = picture;
    // The move comes last, because the camera needs the same texture first.
    _screen->texture = std::move(picture);
}

void PopupTutorials::OnCloseBtnClick() {
    // The demonstration was created without being given the popup as its parent, so it is removed
    // explicitly here.
    if (demo) Destroy(demo.Get());
    demo.Reset();
    GameManager::SaveKeyFinish(key_);
    TrackingManager::TrackingFinishTus(EnumName(key_));
    PopupBase::OnCloseBtnClick();
}

REFLECT(PopupTutorials, PopupBase, FIELD(Begin), FIELD(Unit), FIELD(Weapon), FIELD(CaptionBegin), FIELD(CaptionUnit),
        FIELD(CaptionWeapon), FIELD(_text), FIELD(_screen), METHOD(OnCloseBtnClick))
REFLECT(PopupTutorialsVer2, PopupBase)
