/*
 * Turns the autoplay command into a LevelBot on a new object in the boot scene. The checks come
 * first, so a refused command creates no bot; with a level argument, that level is selected and
 * its load started before the bot is made. The returned text is empty on success and otherwise
 * says why the command was refused.
 */
#include "bot/bot_console.h"

#include <charconv>

#include "platform/app/console.h"
#include "platform/core/world.h"

#include "bot/level_bot.h"
#include "missions/game_manager.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"

namespace game {
namespace {

constexpr const char* kUsage = "expected autoplay or autoplay CHAPTER:LEVEL (numbered from 1)";

// "2:4" as chapter and level from 1; false on anything else.
bool ParseLevel(const std::string& text, BotLevel& out) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  int chapter = 0, level = 0;
  auto a = std::from_chars(begin, begin + colon, chapter);
  auto b = std::from_chars(begin + colon + 1, end, level);
  // Each number must fill its side of the colon: "2:4x" fails because parsing stops before the
  // end, and "2:" because no digit follows.
  if (a.ec != std::errc() || a.ptr != begin + colon || b.ec != std::errc() || b.ptr != end) return false;
  if (chapter < 1 || level < 1) return false;
  // Stored indices count from 0, so "2:4" becomes chapter 1, level 3.
  out = {chapter - 1, level - 1};
  return true;
}

std::string Run(std::span<const std::string> args) {
  if (args.size() > 1) return kUsage;
  platform::Scene* boot = platform::World::Current().FindScene("Boot");
  DataHandler* handler = DataHandler::instance.Get();
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!boot || !handler || !handler->data || !scenes) return "no boot scene, save tree or scene manager";
  BotLevel which{handler->data->selectedChapterIndex, handler->data->selectedLevelIndex};
  // One bot at a time: a second would steer the same jet.
  for (const auto& root : boot->Roots())
    if (root->GetComponent<LevelBot>()) return "the bot is already flying";
  // The level up now (perhaps on its end screen) is not the one a new load starts.
  GameManager* current = nullptr;
  if (args.size() == 1) {
    if (!ParseLevel(args[0], which)) return kUsage;
    if (scenes->IsLoading()) return "a scene is loading; try again once it has loaded";
    std::string error;
    if (!SelectLevelForPlay(which, &error)) return error;
    // Taken before the load starts, while the old session is still the instance, so the bot can
    // tell it from the new one.
    current = GameManager::instance.Get();
    scenes->LoadSceneAsync("Envoirnment_a", GameSession::Story);
  }
  LevelBot* bot = boot->CreateObject("ConsoleBot").AddComponent<LevelBot>();
  // Null when no level was given, so the bot then accepts the session already up.
  bot->WaitPast(current);
  bot->levels = {which};
  bot->quitWhenDone = false;
  return {};
}

}  // namespace

void RegisterBotConsole() {
  platform::app::Console::RegisterCommand(
      "autoplay",
      [](std::span<const std::string> args, const platform::app::Console::Print&) { return Run(args); });
}

void UnregisterBotConsole() {
  platform::app::Console::UnregisterCommand("autoplay");
}

}  // namespace game
