#pragma once
// The tutorial popup: one looping demonstration, chosen by a tutorial key, with its caption. The
// demonstration plays far from the battle. Closing it finishes the tutorial for good.
#include <string>

#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "ui/popup_base.h"

class Text;

class PopupTutorials : public PopupBase {
public:
    static inline Ref<PopupTutorials> instance;
    static PopupTutorials* Create(RawSaveGameKey rawSaveGameKey);
    // The first battle: the begin tutorial unless it was finished before.
    static void OpenBeginUnlessFinished();

    static constexpr Vector3 DemoPlace{-10000, -1000, 0};

    PopupTutorials() { blocksBattleTouches = true; }
    TemplateRef Begin, Unit, Weapon;
    std::string CaptionBegin, CaptionUnit, CaptionWeapon;
    Ref<Text> _text;
    Ref<SceneObject> demo;  // the demonstration shown

    void Init(RawSaveGameKey rawSaveGameKey);
    // Removes the demonstration, remembers the tutorial as finished, reports it and closes.
    void OnCloseBtnClick() override;

private:
    RawSaveGameKey key_ = RawSaveGameKey::TUTORIAL_BEGIN;
};

// The second tutorial popup of the game; it has no behaviour of its own.
class PopupTutorialsVer2 : public PopupBase {};
