/*
 * Shows a body part with its saved photo and finds the part under a point. Awake fills empty
 * fields from components of the same object. Init stores the record first because ShowPicture
 * takes its scale from there.
 */
#include "creator/child_data_prefabs.h"

#include "creator/photo_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "ui/gui_manager.h"
#include "units/body_parts.h"

void ChildDataPrefabs::Awake() {
    if (!Sprite) Sprite.Reset(GetComponent<SpriteRenderer>());
    if (CodeNamePrefabs.empty())
        if (auto* part = GetComponent<BodyParts>()) CodeNamePrefabs = part->Codename;
}

void ChildDataPrefabs::Init(const ChildDataMod& data, const std::string& IDMod) {
    childData = data;
    std::shared_ptr<Texture> photo = PhotoManager::LoadPhotoSave(childData.TextureRes);
    if (!photo) return;
    if (GUIManager* gui = GUIManager::Instance()) gui->AddOrChangeTexture2DModCache(BodyPartKey(childData.CodeName, IDMod), photo);
    ShowPicture(photo);
}

void ChildDataPrefabs::ShowPicture(const std::shared_ptr<Texture>& texture) {
    if (!Sprite || !texture) return;
    hasPhoto_ = true;
    Sprite->sprite = Sprite::FromTexture(texture, childData.ScaleTexture);
}

void ChildDataPrefabs::RescalePicture() {
    // The photo flag keeps the template's own picture at its original scale. Texture and rectangle
    // are reused, so only the scale and the centred pivot are set anew.
    if (!hasPhoto_ || !Sprite || !Sprite->sprite) return;
    const auto& s = Sprite->sprite;
    Sprite->sprite = Sprite::Create(s->texture, s->rect, {0.5f, 0.5f}, childData.ScaleTexture);
}

ChildDataPrefabs* ChildDataPrefabs::UnderPoint(Vector2 world, const Transform* root) {
    // Returns the first match in the query's order. Parts outside the root are skipped, and a null
    // root matches nothing.
    for (Collider* col : Physics::OverlapCircleAll(world, 0.01f, Physics::AllLayers))
        if (auto* part = col->GetComponent<ChildDataPrefabs>())
            if (root && part->transform()->IsChildOf(root)) return part;
    return nullptr;
}

REFLECT(ChildDataPrefabs, Component, FIELD(Sprite), FIELD(CodeNamePrefabs))
