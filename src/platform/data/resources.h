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

// Bounds on a content file, so a broken or hostile file cannot exhaust memory.
inline constexpr std::size_t kMaxContentFileBytes = 32u << 20;
inline constexpr int kMaxJsonNesting = 256;  // arrays and objects inside one another

// Parses a JSON file, with the error naming the file, line and column.
bool ReadJsonFile(const std::string& path, Json& out, std::string* error);

// Parses JSON text read from `source` (named in the error) within the bounds above.
bool ParseJsonText(std::string_view text, const std::string& source, Json& out, std::string* error);

}  // namespace platform::resources
