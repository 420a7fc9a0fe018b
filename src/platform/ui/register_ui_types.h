#pragma once

namespace platform::ui {

// Registers the UI widget types with the reflection registry, with the names scene data uses
// (RectLayout, Canvas, CanvasGroup, RectMask, Image, Text, Button, Toggle, ToggleGroup, Slider,
// Scrollbar, ScrollRect, and the bases Graphic and Selectable). Safe to call more than once.
void RegisterUiTypes();

}  // namespace platform::ui
