/*
 * Converts one row of the sound table to and from JSON, handing each value to the codec of its
 * type or to the JSON library. Reading goes key by key and stops at the first error, which it
 * returns as text; empty text means success.
 */
#include "audio/sound_codec.h"

#include "platform/audio/clip_codec.h"

namespace platform {

Json Codec<game::Sound>::ToJson(const game::Sound& s) {
  Json j = Json::object();
  j["name"] = s.name;
  j["clip"] = Codec<audio::ClipHandle>::ToJson(s.clip);
  j["voleume"] = s.voleume;
  j["pitch"] = s.pitch;
  j["priority"] = s.priority;
  j["spatialBlend"] = s.spatialBlend;
  j["loop"] = s.loop;
  j["playOnAwake"] = s.playOnAwake;
  // The reader refuses this key, so a written row is accepted back only without it.
  j["source"] = Codec<Ref<audio::AudioSource>>::ToJson(s.source);
  return j;
}

std::string Codec<game::Sound>::FromJson(const Json& j, game::Sound& out, const ReferenceResolver& r) {
  if (!j.is_object()) return "expected a sound row {\"name\": ..., \"clip\": ...}";
  // Filled apart from the caller's record, which stays untouched when a later key fails.
  game::Sound s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    std::string err;
    if (key == "name")
      err = Codec<std::string>::FromJson(*it, s.name, r);
    else if (key == "clip")
      err = Codec<audio::ClipHandle>::FromJson(*it, s.clip, r);
    else if (key == "voleume")
      err = Codec<float>::FromJson(*it, s.voleume, r);
    else if (key == "pitch")
      err = Codec<float>::FromJson(*it, s.pitch, r);
    else if (key == "priority")
      err = Codec<int>::FromJson(*it, s.priority, r);
    else if (key == "spatialBlend")
      err = Codec<float>::FromJson(*it, s.spatialBlend, r);
    else if (key == "loop")
      err = Codec<bool>::FromJson(*it, s.loop, r);
    else if (key == "playOnAwake")
      err = Codec<bool>::FromJson(*it, s.playOnAwake, r);
    else if (key == "source")
      err = "is made at run time and cannot be set";
    else
      err =
          "is not a field of a sound row (name, clip, voleume, pitch, priority, spatialBlend, loop, "
          "playOnAwake)";
    // Gives messages such as "source: is made at run time and cannot be set".
    if (!err.empty()) return key + ": " + err;
  }
  // Replaces the whole record: a key left out resets its field to the default, and the channel
  // reference becomes empty.
  out = std::move(s);
  return {};
}

}  // namespace platform
