/*
 * Checks that recorded input can be loaded again without loss and that unusable files are refused.
 * The first test writes a header and three frames through InputRecorder, loads the file with
 * LoadRecording() and compares field by field. Events belong to the frame closed by the next
 * EndFrame(), and the comparisons rely on that grouping and on the order in which events were
 * added. The second test feeds LoadRecording() damaged text and looks for the line number and the
 * fault in its error.
 */
#include "platform/input/input_recording.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace platform::input;

// The process id keeps two runs at the same time from writing to each other's files.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("skylark-rec-" + std::to_string(::getpid()) + "-" + name);
}

// The type decides which member of SDL's event union holds the details, so the caller has to fill
// the member that goes with it.
SDL_Event Make(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// The fields the input service reads of each kind of event come back as they were written.
TEST(InputRecording, EveryKindOfInputEventAndTheFrameTimesComeBackExactly) {
  SDL_Event key = Make(SDL_KEYDOWN);
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
  key.key.keysym.sym = SDLK_LSHIFT;
  SDL_Event button = Make(SDL_MOUSEBUTTONUP);
  button.button.button = SDL_BUTTON_LEFT;
  button.button.x = 553;
  button.button.y = 318;
  // SDL puts this id on mouse events it makes out of touches. It has to survive the file, or a
  // replay could not tell them from a real mouse.
  button.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event motion = Make(SDL_MOUSEMOTION);
  motion.motion.x = 10;
  motion.motion.y = 20;
  motion.motion.xrel = -3;
  motion.motion.yrel = 7;
  SDL_Event finger = Make(SDL_FINGERMOTION);
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 4;
  // Neither 1/3 nor 0.1 has an exact binary form, so the file must hold enough digits to give back
  // the very same float.
  finger.tfinger.x = 1.0f / 3.0f;
  finger.tfinger.y = 0.1f;
  SDL_Event axis = Make(SDL_CONTROLLERAXISMOTION);
  axis.caxis.which = 2;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32768;
  SDL_Event padButton = Make(SDL_CONTROLLERBUTTONDOWN);
  padButton.cbutton.which = 2;
  padButton.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  SDL_Event added = Make(SDL_CONTROLLERDEVICEADDED);
  SDL_Event window = Make(SDL_WINDOWEVENT);
  window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  window.window.data1 = 720;
  window.window.data2 = 1520;
  // Handed to the recorder like the others, but it must not turn up in the loaded frame.
  SDL_Event ignored = Make(SDL_TEXTINPUT);

  RecordingHeader header;
  header.seed = 42;
  header.screen = {720, 1520};
  header.level = std::make_pair(2, 3);
  header.jet = 2;
  header.adsOff = true;
  // This needs a double all the way: at this size neighbouring floats are 128 apart, so the
  // fraction would be lost.
  header.wallClock = 1767225600.123456;
  const fs::path file = TempFile("roundtrip");
  {
    // The recorder lives only in this block, so it is destroyed before the file is read back.
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, header, &error)) << error;
    for (const SDL_Event& e : {key, button, motion, finger, ignored})
      recorder.AddEvent(e);
    recorder.EndFrame(1.0f / 60.0f, {720, 1520});
    // A frame with no events and an unchanged screen: it must still count as a frame and keep its
    // own time.
    recorder.EndFrame(0.0123456789f, {720, 1520});
    for (const SDL_Event& e : {added, axis, padButton, window})
      recorder.AddEvent(e);
    recorder.EndFrame(0.25f, {1520, 720});
  }
  std::string error;
  const std::optional<Recording> r = LoadRecording(file, &error);
  // Removed before the checks, so a failing ASSERT leaves no file behind.
  fs::remove(file);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->header.seed, 42u);
  EXPECT_EQ(r->header.screen, glm::ivec2(720, 1520));
  EXPECT_EQ(r->header.level, std::make_optional(std::make_pair(2, 3)));
  EXPECT_EQ(r->header.jet, 2);
  EXPECT_TRUE(r->header.adsOff);
  EXPECT_EQ(r->header.wallClock, 1767225600.123456);
  ASSERT_EQ(r->frames.size(), 3u);
  EXPECT_EQ(r->frames[0].seconds, 1.0f / 60.0f);
  EXPECT_EQ(r->frames[1].seconds, 0.0123456789f);
  // The first frame carries its screen size even though the header already names the same one.
  EXPECT_EQ(r->frames[0].screen, std::make_optional(glm::ivec2(720, 1520)));
  EXPECT_FALSE(r->frames[1].screen);  // only changes are written
  EXPECT_EQ(r->frames[2].screen, std::make_optional(glm::ivec2(1520, 720)));
  // Five events went in and four come back, in the order they were added; the indices below depend
  // on it.
  ASSERT_EQ(r->frames[0].events.size(), 4u);  // the text input is no input the game reads
  EXPECT_TRUE(r->frames[1].events.empty());
  ASSERT_EQ(r->frames[2].events.size(), 4u);

  const SDL_Event& k = r->frames[0].events[0];
  EXPECT_EQ(k.type, SDL_KEYDOWN);
  EXPECT_EQ(k.key.keysym.scancode, SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(k.key.keysym.sym, SDLK_LSHIFT);
  const SDL_Event& b = r->frames[0].events[1];
  EXPECT_EQ(b.type, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(b.button.x, 553);
  EXPECT_EQ(b.button.which, SDL_TOUCH_MOUSEID);
  const SDL_Event& m = r->frames[0].events[2];
  EXPECT_EQ(m.motion.xrel, -3);
  EXPECT_EQ(m.motion.yrel, 7);
  const SDL_Event& f = r->frames[0].events[3];
  EXPECT_EQ(f.type, SDL_FINGERMOTION);
  EXPECT_EQ(f.tfinger.fingerId, 4);
  EXPECT_EQ(f.tfinger.x, 1.0f / 3.0f);
  // Frame 2 holds added, axis, button and window in that order, so the axis is at index 1.
  EXPECT_EQ(r->frames[2].events[1].caxis.value, -32768);
  EXPECT_EQ(r->frames[2].events[2].cbutton.button, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(r->frames[2].events[3].window.data2, 1520);
}

TEST(InputRecording, ADamagedOrForeignFileIsRefusedNamingTheLine) {
  // A header the loader accepts, so the cases built on it can only fail in the lines after it.
  const std::string header =
      R"({"format":"skylark-input","version":1,"seed":1,"screen":[1280,720],"frameSeconds":0.0166666675,"wallClock":1767225600.25})";
  struct Case {
    const char* name;
    std::string text;
    const char* where;
  } cases[] = {
      {"empty", "", ":0: the recording is empty"},
      {"foreign", R"({"format":"other"})", ":1: not a skylark input recording"},
      {"newer", R"({"format":"skylark-input","version":9})", ":1: recording version 9"},
      {"no screen", R"({"format":"skylark-input","version":1,"seed":1,"frameSeconds":0.01})",
       ":1: expected screen"},
      {"not json", header + "\n{\"dt\":0.01\n", ":2: not a JSON record"},
      {"negative dt", header + "\n{\"dt\":-1}\n", ":2: expected dt"},
      {"unknown event", header + "\n{\"dt\":0.01}\n{\"dt\":0.01,\"events\":[[\"teleport\",1]]}\n",
       ":3: not an event"},
      {"short event", header + "\n{\"dt\":0.01,\"events\":[[\"key\",1]]}\n", ":2: not an event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = TempFile("bad");
    // Binary mode keeps the line ends as given, and the temporary stream is closed before the
    // loader opens the file.
    std::ofstream(file, std::ios::binary) << c.text;
    std::string error;
    // EXPECT rather than ASSERT, so the file is removed and the remaining cases still run after a
    // failure.
    EXPECT_FALSE(LoadRecording(file, &error));
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    fs::remove(file);
  }
  // A file that does not exist has no line to name, so only the reason is looked for.
  std::string error;
  EXPECT_FALSE(LoadRecording(TempFile("missing"), &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
