#pragma once
// Resource collections: data assets that map code names to templates or sprites, and the lookup
// rules by resource kind. The interface manager holds one set and makes it current.
//
// Asset format (JSON, read through reflection):
//   Objects/GameObjectCollection.json:
//     {"type": "GameObjectCollection", "gameObjects": [{"CodeName": "Grenade", "Source": "template:Grenade"}]}
//   Sprites/SpritesCollection.json:
//     {"type": "SpriteCollection", "sprites": [{"CodeName": "FlagTeam1", "Source": "sprite:Flags/FlagTeam1"}]}
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/render/sprite.h"

enum class TypeResourceObj { NONE = 0, VFX = 1, PROJECTILE = 2, ITEM = 3 };
REFLECT_ENUM(TypeResourceObj, NONE, VFX, PROJECTILE, ITEM)
enum class TypeResourceSprite { NONE = 0, ICON = 1, CLOTHES = 2 };
REFLECT_ENUM(TypeResourceSprite, NONE, ICON, CLOTHES)

struct DataObj {
    std::string CodeName;
    TemplateRef Source;
    // CodeName, or when it is empty the source template's name ("" without a source).
    std::string CompareName() const;
};

struct DataSprite {
    std::string CodeName;
    SpritePtr Source;
    // CodeName, or when it is empty the source sprite's file name ("" without a source).
    std::string CompareName() const;
};

class GameObjectCollection {
public:
    std::vector<DataObj> gameObjects;
    // The source of the first entry whose compare name is objectName (exact); null when none
    // matches or the matching entry has no source.
    std::shared_ptr<Template> GetGameObj(const std::string& objectName) const;
};

class SpriteCollection {
public:
    std::vector<DataSprite> sprites;
    // The same rule as templates.
    SpritePtr GetSprite(const std::string& spriteName) const;
};

class ResourceCollections {
public:
    GameObjectCollection general;      // "Objects/GameObjectCollection": fallback of every lookup
    GameObjectCollection vfx;          // "Objects/VFXCollection"
    GameObjectCollection projectiles;  // "Objects/ObjectProjectileCollection"
    GameObjectCollection items;        // "Objects/ItemObjectCollection"
    SpriteCollection sprites;          // "Sprites/SpritesCollection": NONE and fallback
    SpriteCollection icons;            // "Sprites/SpritesCollectionIcon"
    SpriteCollection clothes;          // "Sprites/SpritesCollectionClothes"

    // Reads the seven collections from the resource folder; throws LoadError on broken content.
    static ResourceCollections Load();

    // The collection of the kind, then the general one; NONE and unknown kinds look only there.
    std::shared_ptr<Template> GetResourceObj(const std::string& codeName, TypeResourceObj type) const;
    // NONE: general sprites; ICON, CLOTHES: their collection, then the general one.
    SpritePtr GetResourceSprite(const std::string& codeName, TypeResourceSprite type) const;

    // The set the game's lookups use, or null before the interface manager made one current.
    static const ResourceCollections* Current() { return current; }
    static void SetCurrent(const ResourceCollections* c) { current = c; }

private:
    static inline const ResourceCollections* current = nullptr;
};

// One collection data asset by resource path without extension; throws LoadError when it is
// missing, is not valid JSON, names another type or holds unknown fields.
GameObjectCollection LoadGameObjectCollection(const std::string& path);
SpriteCollection LoadSpriteCollection(const std::string& path);
