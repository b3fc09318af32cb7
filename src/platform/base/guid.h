#pragma once
// Random identifiers for spawned things and custom units.
#include <string>

// A new random GUID (from the seeded identifier stream once the engine is seeded) as 36 characters: lowercase hex in groups 8-4-4-4-12 joined by hyphens.
std::string NewGuid();
