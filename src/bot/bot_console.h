#pragma once

namespace game {

// The console's `autoplay` command: `autoplay` lets the bot fly the level now selected in the save
// (the one the menu or a restart is loading, or the one on screen), `autoplay CHAPTER:LEVEL` selects
// that level and loads it first. Unlike --autoplay the run goes on once the level is done: the bot
// leaves the completed level on screen for the script's next command and removes itself.
void RegisterBotConsole();
void UnregisterBotConsole();

}  // namespace game
