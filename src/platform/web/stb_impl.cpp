// On the desktop the stb functions come from Debian's libstb; the browser build compiles the same
// headers' implementations here. stb_vorbis comes last: its implementation leaves short macros behind.
// clang-format off
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <stb/stb_vorbis.h>
// clang-format on
