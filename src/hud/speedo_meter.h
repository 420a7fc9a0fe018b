#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text.h"

namespace game {

// World units are metres and a jet's speed is in metres a second, as the next-checkpoint distance
// reads them; the gauge shows kilometres an hour.
constexpr double kKmhPerMetrePerSecond = 3.6;

// The gauge's label text for a speed in metres a second: in km/h truncated towards zero, then
// " km/h" (24.4 m/s, 87.84 km/h, gives "87 km/h").
std::string SpeedText(float speed);

// The speed gauge of the play panel: a label in km/h and a needle between two angles, and a band
// over the speeds the jet may touch down at (from its landing speed to the fastest landing
// touch-down), so the needle inside the band says "slow enough to land".
class SpeedoMeter : public platform::Component {
 public:
  float maxSpeed = 0;
  float minSpeedArrowAngle = 0;  // degrees
  float maxSpeedArrowAngle = 0;  // degrees
  platform::Ref<platform::ui::Text> speedLabel;
  platform::Ref<platform::SceneObject> arrow;
  // A ring image filled radially from its top: the gauge turns it and sets its fill to the band.
  platform::Ref<platform::ui::ImageView> landingBand;

  // The needle's angle (degrees) for a speed, limited to the dial's sweep.
  float NeedleAngle(float speed) const;
  // Lays the band over the speeds from `low` to `high` (metres a second).
  void ShowBand(float low, float high);
  float BandLow() const { return bandLow_; }
  float BandHigh() const { return bandHigh_; }

 protected:
  void OnFrame() override;

 private:
  float speed = 0;
  long long shown_ = -1;  // the whole number on the label, so an unchanged speed is not re-laid out
  float bandLow_ = -1;    // the band now shown; -1 before the first
  float bandHigh_ = -1;
  float bandMaxSpeed_ = -1;
};

}  // namespace game
