/*
 * Loads JSON documents by name and keeps the parsed trees in one map for the whole process. Load
 * looks in the map first, then checks the name, reads the file and stores the tree only if that
 * worked, so a name that failed is read again on the next call. Parsing checks size and nesting
 * before the parser runs.
 */
#include "platform/data/resources.h"

#include <map>
#include <memory>

#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"

namespace platform::resources {
namespace {

// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<Json>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<Json>, std::less<>> cache;
  return cache;
}

}  // namespace

bool IsSafeContentName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a". Writing i + 1 <
  // size keeps a one-character name from reading past its end.
  for (std::size_t i = 0; i + 1 < name.size(); ++i)
    if (name[i] == '.' && name[i + 1] == '.') return false;
  return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string* error) {
  std::string err;
  auto text = files::ReadWhole(path, kMaxContentFileBytes, &err);
  if (!text) {
    if (error) *error = err;
    return false;
  }
  return ParseJsonText(*text, path, out, error);
}

bool ParseJsonText(std::string_view text, const std::string& source, Json& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    // A failed parse leaves a null value, not the parser's discarded one.
    out = Json();
    return false;
  };
  if (text.size() > kMaxContentFileBytes)
    return fail("more than " + std::to_string(kMaxContentFileBytes) + " bytes");
  // Nesting is measured before parsing: every level costs memory, and readers of the tree recurse.
  int depth = 0;
  // Brackets inside a string do not nest: {"a":"[["} reaches depth 1.
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      // Depth 256 passes; the 257th open bracket fails.
      if (++depth > kMaxJsonNesting)
        return fail("at byte " + std::to_string(i) + ": nested deeper than " +
                    std::to_string(kMaxJsonNesting));
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    // Parse again with exceptions on, only to get the position of the fault.
    try {
      Json probe = Json::parse(text);
      (void)probe;
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
      return fail(e.what());
    }
    return fail("not valid JSON");
  }
  return true;
}

const Json* Load(std::string_view name, std::string* error) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  if (!IsSafeContentName(name)) {
    if (error) *error = "bad resource name \"" + std::string(name) + "\"";
    return nullptr;
  }
  const std::string path = (ContentDirectory() / "resources" / (std::string(name) + ".json")).string();
  auto doc = std::make_unique<Json>();
  if (!ReadJsonFile(path, *doc, error)) return nullptr;
  const Json* raw = doc.get();
  cache.emplace(std::string(name), std::move(doc));
  return raw;
}

bool IsLoaded(std::string_view name) {
  return Cache().find(name) != Cache().end();
}

void Release(std::string_view name) {
  // Erases by iterator, since erasing by string_view needs a newer standard library than find
  // does.
  if (auto it = Cache().find(name); it != Cache().end()) Cache().erase(it);
}

void ReleaseAll() {
  Cache().clear();
}

}  // namespace platform::resources
