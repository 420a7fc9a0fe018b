/*
 * Turns a timeline's JSON document into tracks and samples those tracks at a given time.
 * ParseTimeline runs a Parser that stops at the first fault and names its JSON path; the result
 * reaches the caller only when the whole document is valid. The samplers clamp to the end keys,
 * then use Locate to find the surrounding pair and blend it linearly or with Hermite. They rely on
 * the key order the parser enforces, and the position and rotation samplers need at least one key.
 */
#include "platform/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace platform::timeline {
namespace {

// Each step returns false after recording its error, and callers pass that straight up. Outputs
// may be half filled by then, which is harmless because ParseTimeline parses into a scratch asset.
class Parser {
 public:
  explicit Parser(const std::string& source) : source_(source) {}

  bool Timeline(const Json& doc, TimelineAsset& out) {
    if (!doc.is_object()) return Fail("", "expected an object with duration and tracks");
    // Unknown keys are refused, so a misspelt "track" is reported instead of giving a timeline
    // that does nothing.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "duration" && it.key() != "tracks")
        return Fail("/" + it.key(), "unknown key (expected duration or tracks)");
    auto d = doc.find("duration");
    if (d == doc.end()) return Fail("/duration", "missing");
    if (!Seconds(*d, "/duration", out.duration)) return false;
    auto tracks = doc.find("tracks");
    // Tracks are optional, duration is not. Times in the tracks are not compared with the
    // duration, so a key at 10 in an 8 second timeline is accepted.
    if (tracks == doc.end()) return true;
    if (!tracks->is_array()) return Fail("/tracks", "expected an array");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      Track t;
      // Set before TrackBody, which builds its error paths from it.
      t.jsonPath = "/tracks/" + std::to_string(i);
      if (!TrackBody((*tracks)[i], t)) return false;
      out.tracks.push_back(std::move(t));
    }
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& path, const std::string& what) {
    // A missing duration in a.json reads "a.json: /duration: missing"; an empty path stands for
    // the document itself and prints as "/".
    error_ = source_ + ": " + (path.empty() ? "/" : path) + ": " + what;
    return false;
  }

  bool Seconds(const Json& j, const std::string& path, float& out) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return Fail(path, "expected a number of seconds");
    out = j.get<float>();
    if (out < 0.0f) return Fail(path, "expected a time of 0 or more");
    return true;
  }

  bool Vector(const Json& j, const std::string& path, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return Fail(path, "expected an array of 3 numbers");
    for (std::size_t k = 0; k < 3; ++k) {
      if (!j[k].is_number() || !std::isfinite(j[k].get<double>()))
        return Fail(path, "expected an array of 3 numbers");
      out[static_cast<glm::length_t>(k)] = j[k].get<float>();
    }
    return true;
  }

  bool Choice(const Json& track, const char* key, const char* a, const char* b, const std::string& path,
              bool& isB) {
    auto it = track.find(key);
    // An absent key leaves isB as the caller set it, so the caller's initial value is the default:
    // linear and local for the two uses here.
    if (it == track.end()) return true;
    if (it->is_string() && (it->get<std::string>() == a || it->get<std::string>() == b)) {
      isB = it->get<std::string>() == b;
      return true;
    }
    return Fail(path + "/" + key, std::string("expected \"") + a + "\" or \"" + b + "\"");
  }

  template <class Key, class Convert>
  bool Keys(const Json& track, const char* name, const std::string& path, std::vector<Key>& out,
            Convert convert) {
    auto it = track.find(name);
    if (it == track.end()) return true;
    const std::string keysPath = path + "/" + name;
    if (!it->is_array()) return Fail(keysPath, "expected an array of keys");
    for (std::size_t k = 0; k < it->size(); ++k) {
      const Json& key = (*it)[k];
      const std::string keyPath = keysPath + "/" + std::to_string(k);
      if (!key.is_object() || !key.contains("time") || !key.contains("value"))
        return Fail(keyPath, "expected {\"time\": seconds, \"value\": [x, y, z]}");
      float time = 0.0f;
      glm::vec3 value;
      if (!Seconds(key["time"], keyPath + "/time", time)) return false;
      if (!Vector(key["value"], keyPath + "/value", value)) return false;
      // Equal times are allowed and make a jump. With keys at 0, 2, 2 and 4, times just under 2
      // blend towards the first key at 2, while time 2 itself starts from the second.
      if (!out.empty() && time < out.back().time)
        return Fail(keyPath + "/time", "keys must be in time order");
      out.push_back({time, convert(value)});
    }
    return true;
  }

  bool TrackBody(const Json& j, Track& t) {
    const std::string& path = t.jsonPath;
    if (!j.is_object()) return Fail(path, "expected a track object");
    auto type = j.find("type");
    if (type == j.end() || !type->is_string())
      return Fail(path + "/type", "expected \"transform\" or \"activation\"");
    const std::string kind = type->get<std::string>();
    if (kind != "transform" && kind != "activation")
      return Fail(path + "/type", "expected \"transform\" or \"activation\"");
    t.kind = kind == "transform" ? Track::Kind::Transform : Track::Kind::Activation;
    auto target = j.find("target");
    if (target == j.end() || !target->is_string() || target->get<std::string>().empty())
      return Fail(path + "/target", "expected an object path");
    t.target = target->get<std::string>();

    // Checked after the type is known, because the allowed keys depend on it: "clips" is an error
    // on a transform track, "position" on an activation track.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const bool known = k == "type" || k == "target" ||
                         (t.kind == Track::Kind::Transform
                              ? (k == "interpolation" || k == "space" || k == "position" || k == "rotation")
                              : k == "clips");
      if (!known) return Fail(path + "/" + k, "unknown key for a " + kind + " track");
    }

    if (t.kind == Track::Kind::Activation) return Clips(j, t);
    bool smooth = false;
    if (!Choice(j, "interpolation", "linear", "smooth", path, smooth)) return false;
    t.interpolation = smooth ? Interpolation::Smooth : Interpolation::Linear;
    if (!Choice(j, "space", "local", "world", path, t.worldSpace)) return false;
    if (!Keys(j, "position", path, t.position, [](const glm::vec3& v) { return v; })) return false;
    if (!Keys(j, "rotation", path, t.rotation, [](const glm::vec3& v) { return QuatFromEuler(v); }))
      return false;
    // An empty array counts the same as a missing one. One of the two lists may still be empty, so
    // callers check each before sampling it.
    if (t.position.empty() && t.rotation.empty()) return Fail(path, "expected position or rotation keys");
    // Keep neighbouring rotations on one side of the sphere, so blends take the short way.
    for (std::size_t k = 1; k < t.rotation.size(); ++k)
      if (glm::dot(t.rotation[k - 1].value, t.rotation[k].value) < 0.0f)
        t.rotation[k].value = -t.rotation[k].value;
    return true;
  }

  bool Clips(const Json& j, Track& t) {
    const std::string path = t.jsonPath + "/clips";
    auto clips = j.find("clips");
    if (clips == j.end() || !clips->is_array())
      return Fail(path, "expected an array of {\"start\", \"end\"}");
    for (std::size_t c = 0; c < clips->size(); ++c) {
      const Json& clip = (*clips)[c];
      const std::string clipPath = path + "/" + std::to_string(c);
      if (!clip.is_object() || !clip.contains("start") || !clip.contains("end"))
        return Fail(clipPath, "expected {\"start\": seconds, \"end\": seconds}");
      glm::vec2 span;
      if (!Seconds(clip["start"], clipPath + "/start", span.x)) return false;
      if (!Seconds(clip["end"], clipPath + "/end", span.y)) return false;
      // A clip of no length is accepted but never active. Clips may overlap or come in any order,
      // as SampleActive looks through them one by one.
      if (span.y < span.x) return Fail(clipPath + "/end", "ends before it starts");
      t.clips.push_back(span);
    }
    return true;
  }

  // A reference, so the string given to the constructor must outlive the parser.
  const std::string& source_;
  std::string error_;
};

// The key pair around `time`: index of the key at or before it and the fraction towards the next.
template <class Key>
std::size_t Locate(const std::vector<Key>& keys, float time, float& u) {
  // Needs first key time <= time < last key time, which the samplers' end checks ensure; otherwise
  // i or i + 1 would fall outside the list. With keys at 0, 2 and 5 and time 3, the search stops
  // at index 2, so i is 1 and u is (3 - 2) / 3, about 0.33.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  u = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
  return i;
}

// Slope at key i (per second) from its neighbours; one-sided at the ends.
template <class Key, class V>
V Tangent(const std::vector<Key>& keys, std::size_t i, V (*value)(const Key&)) {
  // For values 0, 10 and 40 at times 0, 1 and 3, the middle slope is 40 / 3, about 13.3, and the
  // first is 10 / 1. Neighbours at the same time give a slope of 0 instead of a division by zero.
  const std::size_t lo = i > 0 ? i - 1 : i;
  const std::size_t hi = i + 1 < keys.size() ? i + 1 : i;
  const float dt = keys[hi].time - keys[lo].time;
  return dt > 0.0f ? (value(keys[hi]) - value(keys[lo])) / dt : V(0.0f);
}

// Cubic blend from key i (u = 0) to key i + 1 (u = 1). Slopes are per second while u runs from 0
// to 1, hence the factor dt. Segments on both sides of a key use the same slope there, which
// avoids the corner. At u = 0.5 the weights are 0.5 for both values, and 0.125 and -0.125 for the
// slopes.
template <class Key, class V>
V Hermite(const std::vector<Key>& keys, std::size_t i, float u, V (*value)(const Key&)) {
  const float dt = keys[i + 1].time - keys[i].time;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * value(keys[i]) + (u3 - 2 * u2 + u) * dt * Tangent(keys, i, value) +
         (-2 * u3 + 3 * u2) * value(keys[i + 1]) + (u3 - u2) * dt * Tangent(keys, i + 1, value);
}

glm::vec3 VectorOf(const VectorKey& k) {
  return k.value;
}
glm::vec4 QuatOf(const RotationKey& k) {
  return {k.value.x, k.value.y, k.value.z, k.value.w};
}

}  // namespace

// On failure `out` keeps its old content. `error` may be null and is left alone on success.
bool ParseTimeline(const Json& doc, const std::string& source, TimelineAsset& out, std::string* error) {
  Parser parser(source);
  TimelineAsset parsed;
  if (!parser.Timeline(doc, parsed)) {
    if (error) *error = parser.Error();
    return false;
  }
  out = std::move(parsed);
  return true;
}

glm::vec3 SamplePosition(const Track& track, float time) {
  const auto& keys = track.position;
  // A track with a single key is always answered by one of these two checks, so Locate never sees
  // it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  float u;
  const std::size_t i = Locate(keys, time, u);
  if (track.interpolation == Interpolation::Linear) return glm::mix(keys[i].value, keys[i + 1].value, u);
  return Hermite(keys, i, u, &VectorOf);
}

glm::quat SampleRotation(const Track& track, float time) {
  const auto& keys = track.rotation;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  float u;
  const std::size_t i = Locate(keys, time, u);
  if (track.interpolation == Interpolation::Linear) return glm::slerp(keys[i].value, keys[i + 1].value, u);
  // The four components are blended as plain numbers, which only works because the parser aligned
  // neighbouring signs; the result drifts off unit length and must be normalised to be a rotation
  // again.
  const glm::vec4 q = glm::normalize(Hermite(keys, i, u, &QuatOf));
  // This constructor takes w first, while QuatOf stores it last.
  return glm::quat(q.w, q.x, q.y, q.z);
}

bool SampleActive(const Track& track, float time) {
  for (const glm::vec2& c : track.clips)
    if (time >= c.x && time < c.y) return true;
  return false;
}

}  // namespace platform::timeline
