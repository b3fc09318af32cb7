/*
 * Loads the code name collections from JSON and answers lookups in them. Loading goes through the
 * reflection data registered at the bottom, which turns a checked JSON object into a filled
 * collection. A lookup picks the collection of the requested kind, searches it linearly by compare
 * name and falls back to the general collection when that gives nothing.
 */
#include "pools/resource_collections.h"

#include "platform/assets/json_asset.h"

std::string DataObj::CompareName() const {
    if (!CodeName.empty()) return CodeName;
    return Source ? Source.Get()->name() : std::string();
}

// Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole name is kept;
// for "Flags/Blue" the slash is at 5 and the name starts at 6.
std::string DataSprite::CompareName() const {
    if (!CodeName.empty()) return CodeName;
    if (!Source) return std::string();
    // A sprite loaded by path ("Flags/Blue") is named like its file.
    return Source->name.substr(Source->name.find_last_of('/') + 1);
}

namespace {
// The first entry whose compare name matches, or null: later entries never stand in for it.
template <typename E> const E* FirstNamed(const std::vector<E>& entries, const std::string& name) {
    // An entry with neither code name nor source compares as "", so only an empty lookup name
    // finds it.
    for (const E& e : entries)
        if (e.CompareName() == name) return &e;
    return nullptr;
}

template <typename T> T LoadDataAsset(const std::string& path) {
    const reflect::TypeInfo* info = reflect::Registry::Of(typeid(T));
    const std::string file = path + ".json";
    Json j = LoadJsonAsset(file);
    if (!j.is_object()) throw LoadError(file, "", "an object {\"type\": \"" + info->name + "\", ...}");
    // A missing "type" reads as a JSON null, which differs from the name and is rejected like a
    // wrong one.
    if (j.value("type", Json()) != info->name) throw LoadError(file, "/type", "\"" + info->name + "\"");
    // "type" is no field of T and would be refused as unknown when the struct is compiled.
    j.erase("type");
    reflect::CompileContext cx{file, ""};
    reflect::AnySetter set = reflect::CompileStruct(*info, j, cx);
    T out;
    reflect::InstanceContext ic;
    ic.file = file;
    set(&out, ic);
    return out;
}
}  // namespace

std::shared_ptr<Template> GameObjectCollection::GetGameObj(const std::string& objectName) const {
    const DataObj* e = FirstNamed(gameObjects, objectName);
    return e && e->Source ? e->Source.Get() : nullptr;
}

SpritePtr SpriteCollection::GetSprite(const std::string& spriteName) const {
    const DataSprite* e = FirstNamed(sprites, spriteName);
    return e ? e->Source : nullptr;
}

GameObjectCollection LoadGameObjectCollection(const std::string& path) {
    return LoadDataAsset<GameObjectCollection>(path);
}
SpriteCollection LoadSpriteCollection(const std::string& path) { return LoadDataAsset<SpriteCollection>(path); }

// A LoadError from one collection leaves the function, so the caller never receives a partly
// filled set.
ResourceCollections ResourceCollections::Load() {
    ResourceCollections c;
    c.general = LoadGameObjectCollection("Objects/GameObjectCollection");
    c.vfx = LoadGameObjectCollection("Objects/VFXCollection");
    c.projectiles = LoadGameObjectCollection("Objects/ObjectProjectileCollection");
    c.items = LoadGameObjectCollection("Objects/ItemObjectCollection");
    c.sprites = LoadSpriteCollection("Sprites/SpritesCollection");
    c.icons = LoadSpriteCollection("Sprites/SpritesCollectionIcon");
    c.clothes = LoadSpriteCollection("Sprites/SpritesCollectionClothes");
    return c;
}

// A matching entry without a source also gives null, so the search goes on to the general
// collection just as for an unknown name. Null comes back only when both fail.
std::shared_ptr<Template> ResourceCollections::GetResourceObj(const std::string& codeName, TypeResourceObj type) const {
    const GameObjectCollection* kind = nullptr;
    switch (type) {
        case TypeResourceObj::VFX: kind = &vfx; break;
        case TypeResourceObj::PROJECTILE: kind = &projectiles; break;
        case TypeResourceObj::ITEM: kind = &items; break;
        default: break;
    }
    if (kind)
        if (auto t = kind->GetGameObj(codeName)) return t;
    return general.GetGameObj(codeName);
}

SpritePtr ResourceCollections::GetResourceSprite(const std::string& codeName, TypeResourceSprite type) const {
    const SpriteCollection* kind = nullptr;
    switch (type) {
        case TypeResourceSprite::ICON: kind = &icons; break;
        case TypeResourceSprite::CLOTHES: kind = &clothes; break;
        default: break;
    }
    if (kind)
        if (auto s = kind->GetSprite(codeName)) return s;
    return sprites.GetSprite(codeName);
}

// These registrations supply the type name that LoadDataAsset compares with "type" and the field
// names that serve as JSON keys.
REFLECT_STRUCT(DataObj, FIELD(CodeName), FIELD(Source))
REFLECT_STRUCT(DataSprite, FIELD(CodeName), FIELD(Source))
REFLECT_STRUCT(GameObjectCollection, FIELD(gameObjects))
REFLECT_STRUCT(SpriteCollection, FIELD(sprites))
