#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

// Sound clips by name: "<name>.wav" or "<name>.ogg" in the content's sounds/ folder, then in the
// sounds the build synthesised. Each clip is decoded once and kept for the rest of the run.
namespace platform::audio {

// The clip called `name`. A missing, unreadable or broken file logs one error line naming the file and
// what was wrong, and gives a silent clip (IsFallback) so the caller keeps running; the result is
// cached, so the error is logged once per name. Main thread only.
ClipHandle LoadClip(std::string_view name);

// The folders searched, in order. Default: ContentDirectory()/sounds, then the generated sounds.
std::vector<std::filesystem::path> ClipDirectories();
// Replaces the search folders (an empty list restores the default) and empties the cache.
void SetClipDirectories(std::vector<std::filesystem::path> dirs);
// Forgets every cached clip; channels that hold one keep it alive until they let go.
void ClearClipCache();

}  // namespace platform::audio
