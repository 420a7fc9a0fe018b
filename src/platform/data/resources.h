#pragma once

#include <string>
#include <string_view>

#include "platform/data/reflection.h"

// Configured assets: JSON documents found by name under the content folder's resources/, loaded on
// first use and kept until released.
namespace platform::resources {

// The parsed document, or nullptr (with `error` set) when it is missing or broken. The pointer stays
// valid until Release(name) or ReleaseAll().
const Json* Load(std::string_view name, std::string* error = nullptr);
bool IsLoaded(std::string_view name);
void Release(std::string_view name);
void ReleaseAll();

// True for a content name that stays inside its folder: relative, no "..", no backslash or NUL.
// Names come from scene data and the console, so every content lookup checks them.
bool IsSafeContentName(std::string_view name);

// Parses a JSON file, with the error naming the file, line and column.
bool ReadJsonFile(const std::string& path, Json& out, std::string* error);

}  // namespace platform::resources
