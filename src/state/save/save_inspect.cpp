/*
 * Reads a save file from disk and prints it as JSON or as a one-line summary. Both commands go
 * through Load, which turns each way of failing into an exit code and a message, so they touch the
 * tree only when the code is 0.
 */
#include "state/save/save_inspect.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "state/save/float_text.h"
#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"

namespace game {
namespace {

constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// `data` is set only when `code` is 0; `bytes` stays 0 if the file could not be read.
struct Loaded {
  int code = 0;
  std::size_t bytes = 0;
  std::shared_ptr<GameData> data;
};

Loaded Load(const std::filesystem::path& path, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << path.string() << ": "
        << (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file") << "\n";
    return {2, 0, nullptr};
  }
  auto size = std::filesystem::file_size(path, ec);
  // `ec` is tested first because the size means nothing after an error. The limit is checked
  // before the buffer is allocated.
  if (ec || size > kMaxFileBytes) {
    err << path.string() << ": " << (ec ? "cannot read its size: " + ec.message() : "larger than 64 MiB")
        << "\n";
    return {2, 0, nullptr};
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A failed open ends up here too, as does a file that shrank after it was measured. An empty
  // file passes and is left to the reader to judge.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    err << path.string() << ": cannot read the file\n";
    return {2, 0, nullptr};
  }
  NrbfReadResult r = NrbfReader::Read(bytes);
  if (r.status == NrbfStatus::NoTree) {
    err << path.string() << ": no save tree: " << r.error << "\n";
    return {3, bytes.size(), nullptr};
  }
  if (!r.ok()) {
    err << path.string() << ": damaged: " << r.error << "\n";
    return {1, bytes.size(), nullptr};
  }
  // A warning goes to `err` but the exit code stays 0.
  if (!r.warning.empty()) err << path.string() << ": warning: " << r.warning << " (ignored)\n";
  return {0, bytes.size(), r.data};
}

}  // namespace

int DumpSaveFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  Loaded l = Load(path, err);
  if (l.code != 0) return l.code;
  out << GameDataToJsonText(*l.data) << "\n";
  return 0;
}

int CheckSaveFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  Loaded l = Load(path, err);
  if (l.code != 0) return l.code;
  const GameData& d = *l.data;
  // Missing lists count as 0. A null chapter still counts as a chapter but adds no levels.
  std::size_t chapters = d.chapters ? d.chapters->size() : 0;
  std::size_t levels = 0;
  if (d.chapters)
    for (const auto& c : *d.chapters)
      if (c && c->c_levels) levels += c->c_levels->size();
  std::size_t jets = d.jets ? d.jets->size() : 0;
  std::size_t wallet = d.player && d.player->playerData ? d.player->playerData->Size() : 0;
  out << "ok: version " << FloatText(d.version) << ", " << chapters << " chapters, " << levels << " levels, "
      << jets << " jets, " << wallet << " wallet entries, " << l.bytes << " bytes\n";
  return 0;
}

}  // namespace game
