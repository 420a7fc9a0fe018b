/*
 * Turns clip names into shared decoded clips. LoadClip answers from the cache; on a miss, Find
 * checks the name, walks the folders and passes the first file it meets to Decode, which reads it
 * and picks a decoder. A failure along the way ends in a silent clip, cached like a real one, so
 * that name is not tried again until the cache is emptied. The folder list and the cache live in
 * one static Library with no lock.
 */
#include "platform/audio/clip_library.h"

#include <string>
#include <unordered_map>

#include "platform/audio/ogg_reader.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"

namespace platform::audio {
namespace {

struct Library {
  std::vector<std::filesystem::path> dirs;  // empty: the default folders
  std::unordered_map<std::string, ClipHandle> cache;
};

Library& Lib() {
  static Library lib;
  return lib;
}

// Names come from scene data and the console: keep them inside the sound folders.
bool SafeName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return name != "." && name != "..";
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test must come first: with a tail longer than `s` the unsigned subtraction would wrap
  // and substr would throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Reads and decodes one file; the clip, or nullptr with `error` set (naming the file).
ClipHandle Decode(const std::string& name, const std::filesystem::path& path, std::string* error) {
  std::string err;
  auto bytes = files::ReadWhole(path, kMaxSoundFileBytes, &err);
  if (!bytes) {
    *error = path.string() + ": " + err;
    return nullptr;
  }
  // Only borrows the memory of `bytes`, which must stay alive until decoding is done.
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                           bytes->size());
  DecodedSound d = path.extension() == ".ogg" ? DecodeOgg(view) : DecodeWav(view);
  if (!d.Ok()) {
    *error = path.string() + ": " + d.error;
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, d.sampleRate, d.channels, std::move(d.samples));
}

ClipHandle Find(const std::string& name) {
  if (!SafeName(name)) {
    log::Error("bad sound clip name \"" + name + "\": playing silence");
    return AudioClip::Silent(name);
  }
  // A name may carry its extension; otherwise .wav is preferred over .ogg in each folder.
  const bool explicitExt = EndsWith(name, ".wav") || EndsWith(name, ".ogg");
  const std::vector<std::filesystem::path> dirs = ClipDirectories();
  for (const auto& dir : dirs) {
    // With folders A and B, "engine_jet" tries A/engine_jet.wav, A/engine_jet.ogg, then B's two,
    // so an .ogg in A wins over a .wav in B.
    for (const char* ext : {".wav", ".ogg"}) {
      const std::filesystem::path path = explicitExt ? dir / name : dir / (name + ext);
      // With an error code the check does not throw; a path that cannot be examined counts as
      // absent.
      std::error_code ec;
      if (std::filesystem::is_regular_file(path, ec)) {
        std::string error;
        if (ClipHandle clip = Decode(name, path, &error)) return clip;
        // A broken file ends the search; later folders are not tried.
        log::Error("sound clip " + error + "; playing silence");
        return AudioClip::Silent(name);
      }
      // Both passes would build the same path.
      if (explicitExt) break;
    }
  }
  std::string where;
  for (const auto& dir : dirs)
    where += (where.empty() ? "" : ", ") + dir.string();
  log::Error("sound clip \"" + name + "\" not found (no " +
             (explicitExt ? name : name + ".wav or " + name + ".ogg") + " in " + where +
             "); playing silence");
  return AudioClip::Silent(name);
}

}  // namespace

ClipHandle LoadClip(std::string_view name) {
  Library& lib = Lib();
  std::string key(name);
  if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
  ClipHandle clip = Find(key);
  lib.cache.emplace(std::move(key), clip);
  return clip;
}

std::vector<std::filesystem::path> ClipDirectories() {
  const Library& lib = Lib();
  if (!lib.dirs.empty()) return lib.dirs;
  return {ContentDirectory() / "sounds", std::filesystem::path(SKYLARK_GENERATED_DIR) / "sounds"};
}

void SetClipDirectories(std::vector<std::filesystem::path> dirs) {
  // Cached results, silent ones included, came from the old folders, so they go too.
  Lib().dirs = std::move(dirs);
  Lib().cache.clear();
}

void ClearClipCache() {
  Lib().cache.clear();
}

}  // namespace platform::audio
