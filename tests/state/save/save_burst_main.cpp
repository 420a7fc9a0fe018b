// The kill test's victim: adopts the save in the data directory given on the command line, then
// changes the wallet and a level, saves and reads back, forever, printing "saved <cash>" after each
// round trip. Exits non-zero if a save fails or reads back wrong.
#include <cstdio>
#include <cstring>

#include "platform/app/app_services.h"
#include "platform/core/log.h"

#include "save_test_support.h"
#include "state/save_load_manager.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_burst DATA_DIR [durable]\n");
    return 2;
  }
  platform::app::SetDataDirectory(argv[1]);
  platform::log::SetSink([](platform::log::Level, std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
  game::SaveLoadManager::SetDurableWrites(argc > 2 && std::strcmp(argv[2], "durable") == 0);
  auto data = game::test::SampleTree(5, 10, 8);
  game::SaveLoadManager::SaveDefualtData(data);
  for (unsigned i = 0;; ++i) {
    std::int32_t cash = *data->player->playerData->Find("cash") + 1;
    data->player->playerData->Set("cash", cash);
    (*(*data->chapters)[i % 5]->c_levels)[i % 10]->stars = static_cast<std::int32_t>(i % 4);
    if (!game::SaveLoadManager::SaveDate(*data)) return 3;
    auto back = game::SaveLoadManager::LoadData();
    if (!back || *back->player->playerData->Find("cash") != cash) return 4;
    data = back;
    std::printf("saved %d\n", cash);
    std::fflush(stdout);
  }
}
