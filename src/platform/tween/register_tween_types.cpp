/*
 * Makes TweenAnimation usable by name, in one chained call that pairs strings with member
 * pointers: data members as fields, the IsPlaying getter as a property and the playback commands
 * as operations.
 */
#include "platform/tween/register_tween_types.h"

#include "platform/data/field_codec.h"
#include "platform/tween/tween_animation.h"

namespace platform::tween {

// Nothing ties the strings to the C++ names, so renaming a member leaves its registered name as it
// was. A new public field is not registered until it gets its own entry here.
void RegisterTweenTypes() {
  RegisterType<TweenAnimation>("TweenAnimation")
      .Field("animationType", &TweenAnimation::animationType)
      .Field("target", &TweenAnimation::target)
      .Field("endValue", &TweenAnimation::endValue)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("isRelative", &TweenAnimation::isRelative)
      .Field("unscaledTime", &TweenAnimation::unscaledTime)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("vibrato", &TweenAnimation::vibrato)
      .Field("elasticity", &TweenAnimation::elasticity)
      .Field("randomness", &TweenAnimation::randomness)
      .Field("id", &TweenAnimation::id)
      .Field("onComplete", &TweenAnimation::onComplete)
      .Property("isPlaying", &TweenAnimation::IsPlaying)
      .Op("Play", &TweenAnimation::Play)
      .Op("Restart", &TweenAnimation::Restart)
      .Op("Stop", &TweenAnimation::Stop);
}

}  // namespace platform::tween
