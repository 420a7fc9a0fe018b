/*
 * Feeds a loaded recording back to the input service one frame at a time. NextFrame takes the
 * frame's screen size first, then passes its events on in recorded order, rewriting gamepad ids to
 * the injector's virtual pad through MapPad, and returns the time step to run with.
 */
#include "platform/input/input_replay.h"

#include <utility>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_service.h"

namespace platform::input {

InputReplay::InputReplay(Recording recording, InputService& service, InputInjector& injector)
    : recording_(std::move(recording)),
      service_(service),
      injector_(injector),
      screen_(recording_.header.screen) {}

bool InputReplay::MapPad(SDL_JoystickID& which) {
  // The first pad id seen is kept for the whole replay; events with another id are dropped and
  // logged once.
  if (recordedPad_ < 0) recordedPad_ = which;
  if (which != recordedPad_) {
    if (!toldOfSecondPad_)
      log::Info("replay: the recording has a second gamepad; only the first is replayed");
    toldOfSecondPad_ = true;
    return false;
  }
  which = injector_.PadInstance();
  return which >= 0;
}

std::optional<float> InputReplay::NextFrame() {
  if (next_ >= recording_.frames.size()) return std::nullopt;
  const RecordedFrame& frame = recording_.frames[next_++];
  if (frame.screen) screen_ = *frame.screen;
  for (const SDL_Event& recorded : frame.events) {
    // Work on a copy, since the ids are rewritten and the recording stays as loaded.
    SDL_Event e = recorded;
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // The pad arrives as the virtual one, at whatever device index it gets here.
        e.cdevice.which = injector_.AttachPad();
        if (e.cdevice.which < 0) continue;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (!MapPad(e.cdevice.which)) continue;
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (!MapPad(e.caxis.which)) continue;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!MapPad(e.cbutton.which)) continue;
        break;
      // A recorded quit goes to the app, not the service; the frame's remaining events are still
      // delivered.
      case SDL_QUIT:
        app::Quit();
        continue;
      default:
        break;
    }
    service_.HandleEvent(e);
  }
  return frame.seconds;
}

}  // namespace platform::input
