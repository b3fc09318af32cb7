#include "platform/assets/json_asset.h"

#include "platform/assets/resources.h"

Json LoadJsonAsset(const std::string& resourcePath) {
    std::optional<std::string> text;
    try {
        text = Resources::ReadText(resourcePath);
    } catch (const PathError& e) {
        throw LoadError(resourcePath, "", e.what());
    }
    if (!text) throw LoadError(resourcePath, "", "a readable file");
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        throw LoadError(resourcePath, "", std::string("valid JSON: ") + e.what());
    }
}
