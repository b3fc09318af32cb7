#pragma once
// A body part of a template as the Creator shows it: the part's record in the mod's setup and
// the picture that shows it. Pressing the part selects it in the editor.
#include <string>

#include "core/data_mod.h"
#include "platform/render/sprite.h"
#include "platform/scene/object.h"

class SpriteRenderer;

class ChildDataPrefabs : public Component {
public:
    ChildDataMod childData;
    Ref<SpriteRenderer> Sprite;   // the part's picture: its own renderer when empty
    std::string CodeNamePrefabs;  // the body part it stands for: its BodyParts code name when empty

    // Takes the part's record; a saved photo is cached under the part's key and shown at the
    // part's scale, otherwise the template's own picture stays.
    void Init(const ChildDataMod& data, const std::string& IDMod);
    // Shows `texture` whole, centred, at the record's ScaleTexture pixels per unit.
    void ShowPicture(const std::shared_ptr<Texture>& texture);
    // The shown picture again at the record's scale, when it is a photo.
    void RescalePicture();
    bool HasPhoto() const { return hasPhoto_; }
    // The part of the preview under `root` whose collider holds the world point; null when none.
    static ChildDataPrefabs* UnderPoint(Vector2 world, const Transform* root);

protected:
    void Awake() override;

private:
    bool hasPhoto_ = false;
};

// The key of a mod's body-part picture in the interface's cache.
inline std::string BodyPartKey(const std::string& partCode, const std::string& modId) { return partCode + modId; }
