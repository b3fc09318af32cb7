#pragma once
// The tutorial popup: one looping demonstration, chosen by a tutorial key, with its caption. The
// demonstration plays far from the battle; its own camera draws it into the popup's screen.
// Closing it finishes the tutorial for good.
#include <string>

#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "ui/popup_base.h"
#include "ui/popup_create.h"

class Camera;
class RawImage;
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
    Ref<RawImage> _screen;  // shows what the demonstration's camera sees
    Ref<SceneObject> demo;  // the demonstration shown

    void Init(RawSaveGameKey rawSaveGameKey);
    // Removes the demonstration, remembers the tutorial as finished, reports it and closes.
    void OnCloseBtnClick() override;

private:
    void ShowOnScreen(Camera* cam);
    RawSaveGameKey key_ = RawSaveGameKey::TUTORIAL_BEGIN;
};

// The second tutorial popup of the game: a still hint with a close button, no behaviour of its own.
class PopupTutorialsVer2 : public PopupBase {
public:
    static inline Ref<PopupTutorialsVer2> instance;
    static PopupTutorialsVer2* Create() { return CreatePopup(instance, "PopupTutorialsVer2"); }
};
