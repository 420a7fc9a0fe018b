// The skylark program: the command line, the save inspector, and the run.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app_services.h"
#include "platform/app/console.h"
#include "platform/app/data_lock.h"
#include "platform/app/install_layout.h"
#include "platform/app/launch_options.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_recording.h"
#include "platform/input/input_replay.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/regen/regen.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/render/window_runner.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image_registry.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page_console.h"
#endif

#include "bot/bot_console.h"
#include "bot/level_bot.h"
#include "rewards/timed_reward.h"
#include "scenes/custom_scene_manager.h"
#include "scenes/register_types.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"
#include "state/save/game_data_json.h"
#include "state/save/save_inspect.h"

namespace {

using platform::app::LaunchOptions;

// The levels --autoplay flies: one, or every level of every chapter of the save in order.
std::vector<game::BotLevel> AutoplayLevels(const LaunchOptions& o) {
  std::vector<game::BotLevel> out;
  if (o.autoplay) {
    out.push_back({o.autoplay->chapter - 1, o.autoplay->level - 1});
    return out;
  }
  const game::DataHandler* handler = game::DataHandler::instance.Get();
  if (!handler || !handler->data || !handler->data->chapters) return out;
  const auto& chapters = *handler->data->chapters;
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    const std::size_t levels = chapters[c] && chapters[c]->c_levels ? chapters[c]->c_levels->size() : 0;
    for (std::size_t l = 0; l < levels; ++l)
      out.push_back({static_cast<int>(c), static_cast<int>(l)});
  }
  return out;
}

// Puts the bot on the boot scene with the first of its levels selected; false (one error line) when
// there is nothing to fly.
bool StartAutoplay(platform::World& world, const LaunchOptions& o) {
  std::vector<game::BotLevel> levels = AutoplayLevels(o);
  std::string error;
  if (levels.empty())
    error = "the save has no levels";
  else
    game::SelectLevelForPlay(levels.front(), &error);
  platform::Scene* boot = world.FindScene("Boot");
  if (error.empty() && !boot) error = "no boot scene";
  if (!error.empty()) {
    platform::log::Error("--autoplay: " + error);
    return false;
  }
  boot->CreateObject("AutoplayBot").AddComponent<game::LevelBot>()->levels = std::move(levels);
  return true;
}

// True when a script file has a screenshot command: only then does a headless run pay for a GL context.
bool ScriptTakesPictures(const std::optional<std::string>& script) {
  if (!script || *script == "-") return false;
  std::ifstream in(*script, std::ios::binary);
  std::string line;
  bool tooLong = false;
  while (platform::app::Runner::ReadLine(in, line, tooLong)) {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 10, "screenshot") == 0) return true;
  }
  return false;
}

// Writes --level and --jet into the save tree as level selection and the hangar would, then saves
// and reloads, so the gameplay scene starts on that choice. A locked level or a jet not yet bought is
// allowed (this is a developer entry point); a choice that names nothing is one error line and false.
bool SelectLevel(const LaunchOptions& o) {
  game::DataHandler* handler = game::DataHandler::instance.Get();
  if (!handler || !handler->data) {
    platform::log::Error("--level: no save tree is loaded");
    return false;
  }
  game::GameData& data = *handler->data;
  const int chapter = o.level->chapter - 1;
  const int level = o.level->level - 1;
  const std::string choice =
      "--level " + std::to_string(o.level->chapter) + ":" + std::to_string(o.level->level);
  const int chapters = data.chapters ? static_cast<int>(data.chapters->size()) : 0;
  if (chapter >= chapters || !(*data.chapters)[chapter]) {
    platform::log::Error(choice + ": no such chapter (the save has " + std::to_string(chapters) + ")");
    return false;
  }
  const game::ChapterData& c = *(*data.chapters)[chapter];
  const int levels = c.c_levels ? static_cast<int>(c.c_levels->size()) : 0;
  if (level >= levels || !(*c.c_levels)[level]) {
    platform::log::Error(choice + ": no such level (chapter " + std::to_string(o.level->chapter) + " has " +
                         std::to_string(levels) + ")");
    return false;
  }
  // The level's reward comes from the catalogue, so the choice must exist there too.
  const game::RuntimeResources* catalogue = game::RuntimeResources::Instance();
  if (!catalogue || !catalogue->Level(chapter, level)) {
    platform::log::Error(choice + ": the catalogue has no such level");
    return false;
  }
  if (!c.c_unlocked || !(*c.c_levels)[level]->l_unlocked)
    platform::log::Info(choice + " is locked in this save; starting it anyway");
  data.selectedChapterIndex = chapter;
  data.selectedLevelIndex = level;
  if (o.jet) {
    const int jet = *o.jet - 1;
    const int jets = data.jets ? static_cast<int>(data.jets->size()) : 0;
    if (jet >= jets || !(*data.jets)[jet]) {
      platform::log::Error("--jet " + std::to_string(*o.jet) + ": no such jet (the hangar has " +
                           std::to_string(jets) + ")");
      return false;
    }
    if (!(*data.jets)[jet]->bought)
      platform::log::Info("--jet " + std::to_string(*o.jet) +
                          " is not bought in this save; flying it anyway");
    data.selectedJetIndex = jet;
    data.selectedJet = (*data.jets)[jet];  // the very record of `jets`, as the hangar stores it
  }
  handler->Save();
  handler->Load();
  return true;
}

// A replay starts the game the recording started: its seed, screen, start and ads.
void ApplyRecordingHeader(const platform::input::RecordingHeader& h, LaunchOptions& o) {
  o.seed = h.seed;
  o.window = std::make_pair(h.screen.x, h.screen.y);
  o.startScene = h.scene;
  o.level.reset();
  if (h.level) o.level = platform::app::LevelChoice{h.level->first, h.level->second};
  o.jet = h.jet;
  o.ads = h.adsOff ? LaunchOptions::Ads::Off : LaunchOptions::Ads::Sim;
  o.frameSeconds = h.frameSeconds;
}

// The wall clock of a recorded, replayed or headless run: its start plus the frame time run so far, so
// the fuel's refill and the reward countdowns see the same times in both runs of a recording, and a
// headless script reads the same countdowns however fast the machine runs it.
class RunClock {
 public:
  explicit RunClock(double start) : start_(start) {
    platform::regen::SetClock([this] { return Now(); });
    game::TimedReward::SetClock([this] {
      return game::TimedReward::kUnixEpochTicks +
             static_cast<std::uint64_t>(std::llround(Now() * game::TimedReward::kTicksPerSecond));
    });
  }
  ~RunClock() {
    platform::regen::SetClock({});
    game::TimedReward::SetClock({});
  }
  RunClock(const RunClock&) = delete;
  RunClock& operator=(const RunClock&) = delete;
  void Advance(float seconds) { elapsed_ += static_cast<double>(seconds); }
  double Start() const { return start_; }

 private:
  double Now() const { return start_ + elapsed_; }
  double start_;
  double elapsed_ = 0;
};

platform::input::RecordingHeader RecordingHeaderFor(const LaunchOptions& o, glm::ivec2 screen) {
  platform::input::RecordingHeader h;
  h.seed = o.seed;
  h.screen = screen;
  h.scene = o.startScene;
  if (o.level) h.level = std::make_pair(o.level->chapter, o.level->level);
  h.jet = o.jet;
  h.adsOff = o.ads == LaunchOptions::Ads::Off;
  h.frameSeconds = o.frameSeconds;
  return h;
}

int Play(const LaunchOptions& given) {
  LaunchOptions o = given;
  std::optional<platform::input::Recording> recording;
  if (o.replay) {
    std::string error;
    recording = platform::input::LoadRecording(*o.replay, &error);
    if (!recording) {
      platform::log::Error("--replay: " + error);
      return 2;
    }
    ApplyRecordingHeader(recording->header, o);
    if (std::string fault = platform::app::FrameSecondsFault(o.frameSeconds, o.frameSeconds);
        !fault.empty()) {
      platform::log::Error("--replay: the recording's frameSeconds: " + fault);
      return 2;
    }
  }
  std::ifstream file;
  std::istream* script = nullptr;
  std::string scriptName;
  if (o.script) {
    if (*o.script == "-") {
      script = &std::cin;
      scriptName = "stdin";
    } else {
      file.open(*o.script, std::ios::binary);
      if (!file) {
        platform::log::Error("cannot open the script " + *o.script);
        return 2;
      }
      script = &file;
      scriptName = *o.script;
    }
  }

  std::unique_ptr<RunClock> runClock;
  if (recording)
    runClock = std::make_unique<RunClock>(recording->header.wallClock);
  else if (o.record || o.headless)  // a headless run's clock keeps to its fixed frame time too
    runClock = std::make_unique<RunClock>(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  platform::random::Seed(o.seed);
  if (o.dataDir) platform::app::SetDataDirectory(*o.dataDir);
  if (!platform::app::LockDataFolder(!o.headless)) return 1;
  if (o.contentDir) {
    platform::SetContentDirectory(*o.contentDir);
  } else if (const auto share = platform::app::InstalledShareDirectory()) {
    // An installed game reads the content and the synthesised sounds installed beside it.
    platform::SetContentDirectory(*share / "content");
    platform::audio::SetClipDirectories({*share / "content" / "sounds", *share / "sounds"});
  }
  LaunchOptions::SetCurrent(o);
  const bool autoplay = o.autoplay || o.autoplayAll;

  namespace render = platform::render;
  std::unique_ptr<render::Window> window;
  if (!o.headless) {
    render::WindowOptions wo;
    if (o.window) std::tie(wo.width, wo.height) = *o.window;
    // A script steps a fixed frame time, so the display's pace would only make it wait.
    if (o.script) wo.vsync = false;
    std::string error;
    window = render::Window::Create(wo, &error);
    if (!window) platform::log::Info("cannot open a window (" + error + "); running headless");
    if (window && window->NoDisplay()) {
      platform::log::Error(
          "no display to open a window on (run with --headless, or set SDL_VIDEODRIVER=offscreen for an "
          "invisible window)");
      return 1;
    }
  }
  const bool windowed = window != nullptr;
  // A headless run that takes pictures draws them offscreen, only when asked; without GL it keeps the
  // null renderer, whose screenshot answer says so.
  std::unique_ptr<render::Window> pictures;
  if (o.headless && ScriptTakesPictures(o.script)) {
    render::WindowOptions wo;
    if (o.window) std::tie(wo.width, wo.height) = *o.window;
    wo.offscreen = true;
    wo.vsync = false;
    std::string error;
    pictures = render::Window::Create(wo, &error);
    if (!pictures) platform::log::Info("no offscreen GL for screenshots (" + error + ")");
  }

  platform::World world;
  auto physics = platform::physics::PhysicsWorld::Install(world);
  platform::ui::UiSystem ui(world);
  using platform::audio::AudioSystem;
  AudioSystem audio(
      world, AudioSystem::OpenBackend(windowed ? AudioSystem::Output::Device : AudioSystem::Output::Null));
  using platform::input::InputService;
  InputService input(world, {windowed ? InputService::Devices::Sdl : InputService::Devices::None, {}});
  platform::camera::SetAxisSource(&platform::input::Input::GetAxis);
  // Pointer and touch events reach the UI after the input service has merged this frame's devices.
  world.AddStage(platform::FrameStage::Input, [] { platform::ui::ForwardPointerEvents(); });
  // A headless run lays its UI out at the --window size, so taps land where they would in that window.
  const glm::ivec2 headlessSize =
      o.window ? glm::ivec2(o.window->first, o.window->second) : glm::ivec2(1280, 720);
  auto renderer =
      windowed   ? std::make_unique<render::Renderer>(world, *window)
      : pictures ? std::make_unique<render::Renderer>(world, *pictures, render::Renderer::Drawing::OnRequest)
                 : std::make_unique<render::Renderer>(world, headlessSize);
  platform::ui::SetScreenSize(glm::vec2(windowed   ? window->DrawableSize()
                                        : pictures ? pictures->DrawableSize()
                                                   : headlessSize));
  renderer->SetImageSource(&platform::ui::FindImage);
  std::unique_ptr<platform::input::InputReplay> replay;
  renderer->SetUiSource([&ui, &input, &replay](glm::ivec2 pixels, platform::ui::DrawList& out) {
    // A replay lays the UI out at the size the recorded window had at that frame.
    if (replay) pixels = replay->Screen();
    platform::ui::SetScreenSize(glm::vec2(pixels));
    input.SetWindowSize(pixels.x, pixels.y);
    out = ui.DrawListForFrame();  // copies into capacity kept from earlier frames
  });
  platform::ads::SimulatorSettings adSettings;
  adSettings.enabled = o.ads != LaunchOptions::Ads::Off;
  adSettings.seed = o.seed;
  auto ads = platform::ads::AdService::Install(world, adSettings);
  auto analytics = platform::analytics::AnalyticsService::Install();
  // The fuel's amount and countdown events reach the menu and the HUD from this stage.
  platform::regen::RegenSystem regen(world);
  platform::InstallSceneSource(world);
  game::RegisterGameTypes();
  // The boot scene's scene manager loads the start scene itself, skipping its splash.
  game::CustomSceneManager::startSceneOverride =
      o.level || autoplay ? std::string("Envoirnment_a") : o.startScene;
  if (!world.LoadSceneNow("Boot")) return 1;  // the loader logged why
  if (o.level && !SelectLevel(o)) return 2;
  if (autoplay && !StartAutoplay(world, o)) return 2;

  world.AddStage(platform::FrameStage::EndOfFrame, [] { platform::prefs::FlushIfChanged(); });

  platform::app::Console console(world);
#ifdef __EMSCRIPTEN__
  platform::web::ServeConsole(console);
#endif
  game::RegisterBotConsole();
  platform::app::Console::RegisterDump("prefs", [](std::string* error) {
    platform::Json doc = platform::Json::parse(platform::prefs::DumpJson(), nullptr, false);
    if (doc.is_discarded()) *error = "the preference store did not give valid JSON";
    return doc;
  });
  platform::app::Console::RegisterDump("save", [](std::string* error) {
    if (!game::DataHandler::instance || !game::DataHandler::instance->data) {
      *error = "no save tree is loaded";
      return platform::Json();
    }
    return game::GameDataToJson(*game::DataHandler::instance->data);
  });
  platform::app::Console::SetScreenshotHook(
      [&renderer](const std::filesystem::path& png) { return renderer->Screenshot(png); });
  renderer->SetOverlaySource([&console](std::string& out) { out += console.Stats().Report().dump(1); });

  platform::input::InputInjector injector(world, input);
  platform::input::InputRecorder recorder;
  if (o.record) {
    const glm::ivec2 screen = windowed ? window->DrawableSize() : headlessSize;
    std::string error;
    platform::input::RecordingHeader header = RecordingHeaderFor(o, screen);
    header.wallClock = runClock->Start();
    if (!recorder.Open(*o.record, header, &error)) {
      platform::log::Error("--record: " + error);
      return 2;
    }
  }
  platform::app::Runner runner(world, console, o.frameSeconds);
  runner.SetFrameLimit(o.frameLimit);
  if (recording) {
    replay = std::make_unique<platform::input::InputReplay>(std::move(*recording), input, injector);
    runner.SetFrameFunction([&] {
      const std::optional<float> step = replay->NextFrame();
      if (!step) return false;
      runClock->Advance(*step);
      world.RunFrame(*step);
      return true;
    });
  } else if (!windowed) {
    // No window pumps SDL's queue in a headless run; the console's real-input commands fill it.
    runner.SetFrameFunction([&] {
      injector.PumpHeadless([&recorder](const SDL_Event& e) { recorder.AddEvent(e); });
      recorder.EndFrame(o.frameSeconds, headlessSize);
      if (runClock) runClock->Advance(o.frameSeconds);
      world.RunFrame(o.frameSeconds);
      return true;
    });
  }
  std::unique_ptr<render::WindowRunner> windowRunner;
  if (windowed) {
    windowRunner = std::make_unique<render::WindowRunner>(world, *window, *renderer);
    windowRunner->AddEventHandler([&input](const SDL_Event& e) { input.HandleEvent(e); });
    if (recorder.IsOpen()) {
      windowRunner->AddEventHandler([&recorder](const SDL_Event& e) { recorder.AddEvent(e); });
      windowRunner->SetFrameObserver([&recorder, &window, &runClock](float seconds) {
        recorder.EndFrame(seconds, window->DrawableSize());
        runClock->Advance(seconds);
      });
    }
    // A scripted window run keeps the fixed frame time, so a script means the same in both modes.
    if (script) windowRunner->SetFixedFrameTime(o.frameSeconds);
    runner.SetFrameFunction([&windowRunner] { return windowRunner->RunOneFrame(); });
  }
  const int code = runner.Run(script, scriptName);
  recorder.Close();
  if (replay) platform::log::Info("replay: " + std::to_string(runner.FramesRun()) + " frames played");
  platform::app::Console::SetScreenshotHook(nullptr);
  platform::prefs::Save();  // changes made by the last commands, after the last frame's flush
  return platform::log::ErrorCount() > 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const platform::app::ParseResult parsed = platform::app::ParseCommandLine(args);
  if (!parsed.Ok()) {
    platform::log::Error(parsed.error);
    return 2;
  }
  const LaunchOptions& o = parsed.options;
  switch (o.mode) {
    case LaunchOptions::Mode::Help:
      std::fputs(platform::app::HelpText().c_str(), stdout);
      return 0;
    case LaunchOptions::Mode::Version:
      std::printf("skylark %s\n", SKYLARK_VERSION);
      return 0;
    case LaunchOptions::Mode::SaveDump:
      return game::DumpSaveFile(o.saveFile, std::cout, std::cerr);
    case LaunchOptions::Mode::SaveCheck:
      return game::CheckSaveFile(o.saveFile, std::cout, std::cerr);
    case LaunchOptions::Mode::Play:
      break;
  }
  // Every flag is checked before the data folder or any other file is touched.
  if (std::string fault = platform::app::CheckLaunchFiles(o); !fault.empty()) {
    platform::log::Error(fault);
    return 2;
  }
  return Play(o);
}
