/*
 * Creates custom unit records and converts their setup between JSON text and the typed
 * DataSetupMod. Init fills a DataMod from a default code name, keeps the setup as text and passes
 * it to the game manager under the new ModID; GetDataSetUpMod looks up the typed form in that
 * manager's cache by the same id.
 */
#include "core/data_mod.h"

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/storage/record_json.h"
#include "platform/base/datetime.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "util/enum_text.h"

::ColliderType ChildDataMod::ColliderType() const { return ParseEnum(ColliderTypeString, ColliderType::BOX); }

MeshMaterial ChildDataMod::TypeMaterial() const { return ParseEnum(TypeMaterialString, MeshMaterial::NONE); }

// An absent parameter gives a default-constructed Json, not an error.
Json DataSetupMod::GetSpecialParameter(TypeParameter parameter) const {
    auto it = SpecialParameter.find(EnumName(parameter));
    return it == SpecialParameter.end() ? Json() : it->second;
}

std::string DataSetupMod::ToJson() const { return record_json::Write(*this); }

std::optional<DataSetupMod> DataSetupMod::Parse(std::string_view text) {
    try {
        rapidjson::Document doc;
        // Empty text is read as JSON null, so both give none without the warning that malformed
        // text logs.
        record_json::ParseDocument(text.empty() ? std::string_view("null") : text, doc);
        if (doc.IsNull()) return std::nullopt;
        record_json::Path root;
        if (!doc.IsObject()) root.Fail("expected an object");
        DataSetupMod setup;
        record_json::ReadValue(doc, setup, root);
        return setup;
    } catch (const record_json::RecordError& e) {
        Log::Warningf("a custom unit's setup is not readable: {}", e.what());
        return std::nullopt;
    }
}

std::string DataMod::NewModID() { return "modID" + NewGuid() + DateTime::UtcNow().ToString(); }

DataMod& DataMod::Init(const std::optional<std::string>& userID, TabType tabType, const std::string& CodeNameDefault) {
    ModID = NewModID();
    OwnerID = userID;
    CodeName = CodeNameDefault;
    TemplateCodeName = CodeNameDefault;
    IsEnableInGame = true;
    auto setup = ConfigManager::ReadConfigTextAsset(CodeNameDefault);
    if (!setup) Log::Warningf("no setup asset Config/{} for a new custom unit", CodeNameDefault);
    DataSetupMod = setup.value_or("");
    // Needs the ModID and the text set above. Without a game manager the setup stays text only.
    if (GameManager::Instance.Get()) GameManager::Instance->SetupUnitMod(ModID, DataSetupMod);
    TypeSetupModString = EnumName(tabType);
    const auto& icons = ConfigManager::Instance().TextureConfig;
    // "Car" looks up "IconCar", so the catalog must be read before; a miss leaves an empty picture
    // record.
    auto icon = icons.find("Icon" + CodeNameDefault);
    IconRes = icon == icons.end() ? TextureSave{} : icon->second;
    return *this;
}

TabType DataMod::TypeSetupMod() const { return ParseEnum(TypeSetupModString, TabType::NONE); }

// The pointer leads into the manager's cache, so it must not outlive the entry. Null means no
// manager or no entry for this ModID.
const ::DataSetupMod* DataMod::GetDataSetUpMod() const {
    if (!GameManager::Instance.Get()) return nullptr;
    const auto& cache = GameManager::Instance->SetupDataCache;
    auto it = cache.find(ModID);
    return it == cache.end() ? nullptr : &it->second;
}
