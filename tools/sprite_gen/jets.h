#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace sprite_gen {

// The names of the jets that have a picture, as the catalogue spells them.
std::vector<std::string> JetNames();
// The jet seen from above, nose up, in its own colours, with a soft shadow below it.
void DrawJet(Canvas& c, const std::string& name);
// Only the outline of the jet, for one-colour marks such as the wheel's jet prize.
Shape JetSilhouette(const std::string& name);

}  // namespace sprite_gen
