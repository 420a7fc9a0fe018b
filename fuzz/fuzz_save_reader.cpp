// Feeds arbitrary bytes to the save reader. Whatever it accepts must write back to a file that reads
// to the same tree and writes the same bytes again, and must survive the JSON dump and back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  game::NrbfReadResult r = game::NrbfReader::Read(bytes);
  if (!r.ok()) {
    if (r.error.empty()) __builtin_trap();
    return 0;
  }
  std::string written = game::NrbfWriter::Write(*r.data);
  game::NrbfReadResult again = game::NrbfReader::Read(written);
  if (!again.ok()) __builtin_trap();
  if (!game::SameValues(*r.data, *again.data)) __builtin_trap();
  if (game::SelectedJetSharedIndex(*r.data) != game::SelectedJetSharedIndex(*again.data)) __builtin_trap();
  if (game::NrbfWriter::Write(*again.data) != written) __builtin_trap();

  game::GameDataJsonResult json = game::GameDataFromJsonText(game::GameDataToJsonText(*r.data));
  if (!json.ok() || !game::SameValues(*r.data, *json.data)) __builtin_trap();
  return 0;
}
