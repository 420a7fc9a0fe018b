#pragma once

#include "platform/ui/draw_list.h"

// The pictures the UI draws from, by texture id, for the renderer to upload. Ids are never reused,
// so a texture the renderer cached for a removed id cannot stand in for another picture. Main thread.
namespace platform::ui {

// Gives `image` (which must stay alive until unregistered) a new id, never kWhiteTexture.
TextureId RegisterImage(const Image* image);
void UnregisterImage(TextureId id);
// The picture of an id: a 1x1 white RGBA picture for kWhiteTexture, nullptr for an unknown or
// removed id.
const Image* FindImage(TextureId id);

}  // namespace platform::ui
