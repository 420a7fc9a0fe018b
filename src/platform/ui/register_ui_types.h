#pragma once

namespace platform::ui {

// Registers the UI widget types with the reflection registry.
void RegisterUiTypes();

}  // namespace platform::ui
