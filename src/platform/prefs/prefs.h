#pragma once

#include <string>
#include <string_view>

// Typed key-value preferences kept in "prefs.json" in the data directory. Reads come from memory;
// changes are written with the crash-safe write at the end of the frame they were made in (Flush),
// and at once by Save().
namespace platform::prefs {

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
std::string GetString(std::string_view key, std::string_view fallback = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

void Save();            // write now if anything changed
void FlushIfChanged();  // the frame loop's end-of-frame write
// Forget the in-memory copy so the next read loads the file again (a new data directory in tests).
void Reload();
// The whole store as one JSON text, for `dump prefs`.
std::string DumpJson();

}  // namespace platform::prefs
