#pragma once

namespace game {

class UI_Manager;

// The level's keys and pad buttons, read once a frame by the HUD: Pause (P, Start) pauses and
// resumes, Gear (G, Y) flips the landing-gear switch, Spray (F, X) drops the water while the fire
// controls show, the throttle axis (E / Q, PageUp / PageDown, the triggers) moves the throttle. Each
// works only where its on-screen control would: in play, and for the gear once its switch shows.
void ApplyHudKeys(UI_Manager& hud, float unscaledSeconds);
// A Cancel (Escape, Backspace, B) that no panel took: pause in play, resume on the pause panel.
void OnHudCancel(UI_Manager& hud);

}  // namespace game
