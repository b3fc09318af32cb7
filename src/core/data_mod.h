#pragma once
// Custom units ("mods") made in the Creator: the mod record, its setup and each body part's setup.
#include <optional>
#include <string>

#include "platform/base/dict.h"
#include "core/game_enums.h"
#include "core/texture_save.h"
#include "platform/scene/reflect.h"

// One body part of a custom unit.
struct ChildDataMod {
    std::string CodeName;
    // Pixels per world unit of the sprite made from the part's picture.
    float ScaleTexture = 100;
    TextureSave TextureRes;
    std::string ColliderTypeString = "BOX";
    Vector2Json ColliderPos;
    Vector2Json ColliderSize;
    bool isWeakness = false;
    bool isBurn = false;
    bool isCorrosive = false;
    float Weight = 1;
    std::string TypeMaterialString = "NONE";
    float Resistance = 0;

    const std::string& TextureName() const { return CodeName; }
    // A text that names no collider shape reads as BOX.
    ::ColliderType ColliderType() const;
    MeshMaterial TypeMaterial() const;

    template <typename V> void Visit(V& v) {
        v.Property("TextureName", [&] { return TextureName(); });
        v.Property("ColliderType", [&] { return static_cast<int>(ColliderType()); });
        v.Property("TypeMaterial", [&] { return static_cast<int>(TypeMaterial()); });
        v("CodeName", CodeName);
        v("ScaleTexture", ScaleTexture);
        v("TextureRes", TextureRes);
        v("ColliderTypeString", ColliderTypeString);
        v("ColliderPos", ColliderPos);
        v("ColliderSize", ColliderSize);
        v("isWeakness", isWeakness);
        v("isBurn", isBurn);
        v("isCorrosive", isCorrosive);
        v("Weight", Weight);
        v("TypeMaterialString", TypeMaterialString);
        v("Resistance", Resistance);
    }
};

// The setup of a custom unit (and the initial setup of each template the Creator offers).
struct DataSetupMod {
    Dict<ChildDataMod> bodyparts;
    // Named extras, kept as the scalars the text holds.
    Dict<Json> SpecialParameter;

    // The scalar stored under the parameter's name; null when there is none.
    Json GetSpecialParameter(TypeParameter parameter) const;

    std::string ToJson() const;
    // None for an empty text, "null", or a text that is not a setup (with a warning).
    static std::optional<DataSetupMod> Parse(std::string_view text);

    template <typename V> void Visit(V& v) {
        v("bodyparts", bodyparts);
        v("SpecialParameter", SpecialParameter);
    }
};

struct DataMod {
    std::string ModID;
    std::optional<std::string> OwnerID;
    bool IsEnableInGame = false;
    std::string CodeName;
    // The template the mod was made from, kept apart from the name the player gives it; records
    // written before it existed name the template in CodeName.
    std::optional<std::string> TemplateCodeName;
    std::optional<std::string> TypeString;
    std::string TypeSetupModString;
    TextureSave IconRes;
    // The JSON text of the mod's setup (with the body parts' pictures), shared by copies.
    SharedText DataSetupMod;

    // A new mod of the tab made from the template `CodeNameDefault`, owned by `userID`: its setup is
    // the template's setup asset (cached for the new id), its icon the template's default icon.
    DataMod& Init(const std::optional<std::string>& userID, TabType tabType, const std::string& CodeNameDefault);
    const std::string& TemplateCode() const { return TemplateCodeName ? *TemplateCodeName : CodeName; }
    // The key of the mod's icon in the interface's texture cache.
    std::string IconName() const { return "Icon" + ModID; }
    TabType TypeSetupMod() const;
    void SetEnableInGame(bool isEn) { IsEnableInGame = isEn; }
    // The setup cached for this mod by the game controller; null when none is cached.
    const ::DataSetupMod* GetDataSetUpMod() const;
    bool Equals(const DataMod& other) const { return ModID == other.ModID; }

    // "modID", a new GUID, then the current UTC date and time.
    static std::string NewModID();

    template <typename V> void Visit(V& v) {
        v.Property("IconName", [&] { return IconName(); });
        v("ModID", ModID);
        v("OwnerID", OwnerID);
        v("IsEnableInGame", IsEnableInGame);
        v("CodeName", CodeName);
        v("TypeString", TypeString);
        v("TypeSetupModString", TypeSetupModString);
        v("IconRes", IconRes);
        v("DataSetupMod", DataSetupMod);
        v("TemplateCodeName", TemplateCodeName);
    }
};
