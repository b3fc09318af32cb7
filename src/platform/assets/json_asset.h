#pragma once
// Reads a JSON asset from the resource folder; a missing or malformed file throws a LoadError
// naming it (and, for malformed text, where the parser stopped).
#include <string>

#include "platform/scene/reflect.h"

Json LoadJsonAsset(const std::string& resourcePath);
