#include "platform/assets/json_asset.h"

#include "platform/assets/resources.h"

Json ParseBoundedJson(std::string_view text) {
    // The parser itself keeps no call stack per level; refusing deep text here keeps every later
    // copy and walk of the tree (which recurse) bounded too.
    Json::parser_callback_t limit = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxJsonDepth)
            throw Json::parse_error::create(
                101, 0, "nested deeper than " + std::to_string(MaxJsonDepth) + " levels", nullptr);
        return true;
    };
    return Json::parse(text, limit);
}

Json LoadJsonAsset(const std::string& resourcePath) {
    std::optional<std::string> text;
    try {
        text = Resources::ReadText(resourcePath);
    } catch (const PathError& e) {
        throw LoadError(resourcePath, "", e.what());
    }
    if (!text) throw LoadError(resourcePath, "", "a readable file");
    try {
        return ParseBoundedJson(*text);
    } catch (const Json::exception& e) {
        throw LoadError(resourcePath, "", std::string("valid JSON: ") + e.what());
    }
}
