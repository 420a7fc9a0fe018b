// Costs of the save file: serialising and parsing the tree alone, and one wallet change as the game
// makes it (change, SaveDate, LoadData) with and without fsync. Goal: the wallet change without
// fsync under 100 us median on a 5 x 10 level, 8 jet tree.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "platform/app/app_services.h"

#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"
#include "state/save_load_manager.h"

namespace {

using namespace game;

// Builds the same tree on each call, so serialising, parsing and wallet runs work on equal data:
// eight jets and five chapters of ten levels. Only the first jet, the first chapter and that
// chapter's first level start unlocked.
std::shared_ptr<GameData> BenchTree() {
  auto d = std::make_shared<GameData>();
  d->version = 2;
  d->wheelPrizes = std::vector<std::int32_t>{2, 5, 1};
  d->gameInit = true;
  d->player->playerName = "Player";
  d->player->playerLevel = std::make_shared<LevelSystem>();
  d->jets.emplace();
  for (int i = 0; i < 8; ++i) {
    auto jet = std::make_shared<JetData>();
    jet->ID = "jet_" + std::to_string(i + 1);
    jet->jetName = "Jet" + std::to_string(i + 1);
    jet->unlocked = jet->bought = i == 0;
    jet->jetNumber = i;
    d->jets->push_back(jet);
  }
  // Points at the first list entry instead of a separate jet, so the tree reaches one object by
  // two paths. The list must be filled by now.
  d->selectedJet = (*d->jets)[0];
  d->chapters.emplace();
  for (int c = 0; c < 5; ++c) {
    auto ch = std::make_shared<ChapterData>();
    ch->c_chapterName = "Chapter " + std::to_string(c + 1);
    ch->c_id = c;
    ch->c_sceneName = "Envoirnment_a";
    ch->c_unlocked = c == 0;
    ch->c_levels.emplace();
    for (int l = 0; l < 10; ++l) {
      auto lv = std::make_shared<LevelData>();
      lv->l_name = "Level " + std::to_string(l + 1);
      lv->l_id = l;
      lv->l_unlocked = c == 0 && l == 0;
      ch->c_levels->push_back(lv);
    }
    d->chapters->push_back(ch);
  }
  return d;
}

void BM_SaveSerialise(benchmark::State& state) {
  auto tree = BenchTree();
  std::string out;
  for (auto _ : state) {
    NrbfWriter::Write(*tree, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_SaveSerialise)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SaveParse(benchmark::State& state) {
  // Serialised once outside the timed loop, so the loop pays for parsing alone.
  std::string bytes = NrbfWriter::Write(*BenchTree());
  for (auto _ : state) {
    NrbfReadResult r = NrbfReader::Read(bytes);
    benchmark::DoNotOptimize(r.data.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveParse)->Repetitions(9)->ReportAggregatesOnly(true);

// Arg 0: no fsync; arg 1: the durable path (fsync of the file and the directory).
void BM_SaveWalletChange(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "skylark-bench-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer.
  // Afterwards pattern holds the real directory name, used below as data directory and for the
  // removal.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot create a temporary data directory");
    return;
  }
  platform::app::SetDataDirectory(pattern);
  SaveLoadManager::SetDurableWrites(state.range(0) != 0);
  auto data = BenchTree();
  SaveLoadManager::fileName = "GameData_";
  SaveLoadManager::SaveDefualtData(data);
  for (auto _ : state) {
    // Find's result is dereferenced, so the player data must already hold "cash". Each pass adds 1
    // to the amount reloaded by the pass before, so successive saves differ.
    data->player->playerData->Set("cash", *data->player->playerData->Find("cash") + 1);
    if (!SaveLoadManager::SaveDate(*data)) state.SkipWithError("save failed");
    auto back = SaveLoadManager::LoadData();
    if (!back) state.SkipWithError("load failed");
    data = std::move(back);
  }
  // The setting is static and outlives this run; without this line the arg 0 case would leave
  // fsync off for whatever saves next in the process.
  SaveLoadManager::SetDurableWrites(true);
  std::error_code ec;
  // The error_code overload reports a failed removal through ec instead of throwing out of the
  // benchmark.
  std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_SaveWalletChange)
    ->Arg(0)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWalletChange)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
