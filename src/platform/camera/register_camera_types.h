#pragma once

namespace platform::camera {

// Registers the virtual cameras, the camera brain, paths and path carts with the reflection registry.
void RegisterCameraTypes();

}  // namespace platform::camera
