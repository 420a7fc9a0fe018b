// One frame of a level session during play: the session's frame check, the HUD (fill area, progress
// check, sound switch), the speed gauge, a running countdown and the fuel stage, with the player's jet
// flying from the template. Each iteration is one frame of 1/60 s at time scale 1. Counts heap
// allocations per frame once the level has settled.

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/app/alloc_counter.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/regen/regen.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

#include "flight/simple_air_plane_controller.h"
#include "frame_loop.h"
#include "game_bench_world.h"
#include "hud/speedo_meter.h"
#include "hud/ui_manager.h"
#include "missions/chapter.h"
#include "missions/game_manager.h"
#include "missions/mission.h"
#include "missions/mission_manager.h"
#include "scenes/register_types.h"
#include "state/data_handler.h"

namespace {

using namespace platform;

// Shared by the first frame in the constructor and the measured frames, so the level sees one
// constant step throughout.
constexpr float kDt = 1.0f / 60.0f;

// Adds the RectLayout before the widget itself and returns the widget; callers that need the new
// object go through Owner().
template <class T>
T* Widget(SceneObject& parent, const char* name) {
  SceneObject& o = parent.CreateChild(name);
  o.AddComponent<ui::RectLayout>();
  return o.AddComponent<T>();
}

// Wires a one-chapter, one-mission level by hand and brings it into play within the constructor.
// ok turns true only at the very end, so a caller must check it before touching hud or mission,
// which stay null if the jet is missing.
struct SessionScene : GameBenchWorld {
  // The base class is constructed before this member and destroyed after it, so the world is there
  // for the system's whole life.
  regen::RegenSystem regenSystem{world};
  game::UI_Manager* hud = nullptr;
  game::Mission* mission = nullptr;
  bool ok = false;

  // The process id in the directory name keeps two benchmark processes running at once from
  // sharing save data.
  SessionScene()
      : GameBenchWorld(std::filesystem::temp_directory_path() /
                       ("skylark-bench-session-" + std::to_string(::getpid()))) {
    regen::Reload();
    // The data handler gets its own scene and exists before any level object is created.
    world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<game::DataHandler>();
    Scene& level = world.CreateScene("Envoirnment_a");
    world.SetActiveScene(level);
    SceneObject& root = level.CreateObject("Level");
    // The root stays inactive while children are added and references assigned, so the level
    // becomes active in one go with its wiring complete. Activating it earlier would expose
    // components whose fields are still null.
    root.SetActive(false);
    SceneObject* jet = Instantiate("Jets/Jet01", &root);
    // Leaves ok false, which makes the benchmark skip with an error instead of timing a level
    // without a jet.
    if (!jet) return;
    root.CreateChild("Camera").AddComponent<audio::AudioListener>();
    auto* session = root.CreateChild("GameManager").AddComponent<game::GameManager>();
    session->_jets = {jet};
    SceneObject& hudObject = root.CreateChild("HUD");
    hud = hudObject.AddComponent<game::UI_Manager>();
    SceneObject& play = hudObject.CreateChild("GamePlay");
    hud->gamePlay_UI = &play;
    hud->acceleration = Widget<ui::Slider>(play, "Throttle");
    hud->landingGear = Widget<ui::Toggle>(play, "Gear");
    auto* speedo = play.CreateChild("Speedo").AddComponent<game::SpeedoMeter>();
    speedo->speedLabel = Widget<ui::Text>(speedo->Owner(), "Label");
    speedo->arrow = &speedo->Owner().CreateChild("Needle");
    // The needle's two end angles lie 240 degrees apart, and the angle falls from 120 to -120 as
    // speed goes from minimum to maximum.
    speedo->minSpeedArrowAngle = 120;
    speedo->maxSpeedArrowAngle = -120;
    hud->speedoMeter = speedo;
    SceneObject& briefing = hudObject.CreateChild("Briefing");
    hud->Breafing_UI = &briefing;
    hud->brefingText = Widget<ui::Text>(briefing, "Text");
    SceneObject& timer = hudObject.CreateChild("Timer");
    hud->timer_UI = &timer;
    hud->timerText = Widget<ui::Text>(timer, "Label");
    hud->progressSlider = Widget<ui::Slider>(hudObject, "Progress");
    hud->progressSlider->maxValue = 100;
    auto* manager = root.CreateChild("MissionManager").AddComponent<game::MissionManager>();
    SceneObject& chapterObject = root.CreateChild("Chapter0");
    auto* chapter = chapterObject.AddComponent<game::Chapter>();
    manager->chapters = {&chapterObject};
    SceneObject& missionObject = chapterObject.CreateChild("Mission0");
    mission = missionObject.AddComponent<game::Mission>();
    SceneObject& start = missionObject.CreateChild("Start");
    start.GetTransform().localPosition = {0, 400, 0};
    mission->startPosition = &start;
    mission->startSpeed = 90;
    mission->hasATimer = true;
    // Long enough to keep the countdown going during the measurement: 600 frames of 1/60 s use up
    // only 10 s.
    mission->missionDuration = 100000;
    chapter->missions = {&missionObject};
    // From here the order matters: activate the finished tree, run one frame on it, then confirm
    // the briefing so that play begins.
    root.SetActive(true);
    world.RunFrame(kDt);
    hud->OnConfirmBreafing();
    hud->myBoolean = true;  // inside a fill area the whole time
    // The instance is tested first, so the jet is read only if a manager has registered itself.
    ok = game::GameManager::instance && game::GameManager::instance->playerJet;
  }
  // This body runs before the members and the base are destroyed, so the reload happens while the
  // world still exists.
  ~SessionScene() { regen::Reload(); }
};

// Each call builds a fresh session, so repetitions do not inherit mission progress or a half-spent
// countdown from one another.
void BM_SessionFrame(benchmark::State& state) {
  SessionScene scene;
  if (!scene.ok) {
    state.SkipWithError("the jet template did not load");
    return;
  }
  // Long enough for every buffer to have its size and the countdown to have changed its label often.
  MeasureFrames(state, 600, [&] { scene.world.RunFrame(kDt); });
  // Without the counting hooks an allocation figure of zero would prove nothing, so the run is
  // reported as an error.
  if (!app::AllocationCounting()) state.SkipWithError("allocation counting is not linked in");
  // An empty label means the timer never wrote its text, and the measured frames would lack the
  // countdown's cost.
  if (scene.hud->timerText->text.empty()) state.SkipWithError("the countdown did not run");
}
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
