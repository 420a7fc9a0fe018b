#include "scenes/register_types.h"
namespace game {
void RegisterGameTypes() {}
}  // namespace game
