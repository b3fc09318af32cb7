/*
 * Wraps each parser of outside data in a function that takes raw bytes, and lists these functions
 * by name in one table for the fuzzer and the test suite. An entry swallows only the error types
 * its parser uses to refuse input; any other exception leaves it and counts as a fault. Results
 * are thrown away, except that a game record and an XML document are also written back. The
 * entries keep no state between calls, so inputs can be run in any order.
 */
#include "fuzz_targets.h"

#include <string_view>

#include "core/config_records.h"
#include "core/data_mod.h"
#include "core/gamer_data.h"
#include "core/texture_save.h"
#include "platform/assets/json_asset.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/base/image.h"
#include "platform/base/log.h"
#include "platform/base/xml.h"
#include "platform/runtime/script.h"
#include "platform/storage/record_json.h"

namespace {
// A view over the caller's bytes, without a copy and without a closing zero, so it must not
// outlive the input.
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Reads into a throwaway value. Each call catches its own refusal, so one refused type does not
// keep the next from being tried.
template <typename T> void ReadAs(std::string_view text) {
    T out{};
    try {
        record_json::Read(text, out);
    } catch (const record_json::RecordError&) {
    }
}

void Record(const uint8_t* data, size_t size) {
    try {
        GamerData d = GamerData::FromJson(Text(data, size));
        // What was read writes back and reads again as the same record.
        if (GamerData::FromJson(d.ToJson()).ToJson() != d.ToJson()) __builtin_trap();
    } catch (const record_json::RecordError&) {
    }
    // Runs even when the record was refused, and outside the try: this parser must cope with bad
    // text without throwing.
    DataSetupMod::Parse(Text(data, size));
}

// The same text is tried as each table type in turn, so one seed exercises them all.
void Config(const uint8_t* data, size_t size) {
    std::string_view text = Text(data, size);
    ReadAs<Dict<TextureSave>>(text);
    ReadAs<Dict<MemoryItem>>(text);
    ReadAs<Dict<LibrarySave>>(text);
    ReadAs<Dict<ConfigTimePackage>>(text);
    ReadAs<PackageUnitsConfig>(text);
    ReadAs<NativeAdsData>(text);
}

void TemplateText(const uint8_t* data, size_t size) {
    try {
        Json node = ParseBoundedJson(Text(data, size));
        Template::FromJson(node, "fuzz.json");
    } catch (const Json::exception&) {
    } catch (const LoadError&) {
    } catch (const PathError&) {
    }
}

void Picture(const uint8_t* data, size_t size) {
    std::string why;
    PictureBytes(std::string(Text(data, size)), &why);
}

void ImageFile(const uint8_t* data, size_t size) {
    Image img;
    DecodeImage(data, size, img);
}

void Xml(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    // Only a document that parsed is written back, which puts the writer under test too.
    if (ParseXml(Text(data, size), doc)) XmlToText(doc);
}

void ScriptText(const uint8_t* data, size_t size) {
    std::string error;
    ParseScript(std::string(Text(data, size)), "fuzz.txt", error);
}
}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
    // Built once on first use and never changed, so the pointers FindFuzzTarget hands out stay
    // valid.
    static const std::vector<FuzzTarget> targets = {
        {"record", Record}, {"config", Config}, {"template", TemplateText}, {"picture", Picture},
        {"image", ImageFile}, {"xml", Xml}, {"script", ScriptText},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}
