#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Process-wide application services: where the player's files live, display and frame-rate wishes,
// reachability and quitting. The window or headless runner reads the wishes each frame.
namespace platform::app {

// The per-user data directory: --data-dir if given, else $XDG_DATA_HOME/skylark, else
// ~/.local/share/skylark. Created on first use.
const std::filesystem::path& DataDirectory();
void SetDataDirectory(std::filesystem::path dir);

void SetKeepScreenAwake(bool awake);
bool KeepScreenAwake();

// Frames per second the runner paces a window run to; -1 means as fast as vsync allows.
void SetTargetFrameRate(int fps);
int TargetFrameRate();

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
Reachability InternetReachability();
void SetInternetReachability(Reachability r);  // tests and the console change what the game sees

// Asks the runner to end the run after the current frame.
void Quit();
bool QuitRequested();
void ResetQuit();

}  // namespace platform::app
