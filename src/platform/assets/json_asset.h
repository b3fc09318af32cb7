#pragma once
// Reads a JSON asset from the resource folder; a missing or malformed file throws a LoadError
// naming it (and, for malformed text, where the parser stopped).
#include <string>
#include <string_view>

#include "platform/scene/reflect.h"

// Deepest nesting of lists and objects an asset, a scene or a script argument may have: deep
// enough for any authored tree, shallow enough that copying and walking it cannot exhaust the
// stack.
inline constexpr int MaxJsonDepth = 200;

Json LoadJsonAsset(const std::string& resourcePath);
// Parses JSON text nested at most MaxJsonDepth deep; throws Json::exception (a parse error for
// deeper text, a number overflow for numbers beyond a double's range).
Json ParseBoundedJson(std::string_view text);
