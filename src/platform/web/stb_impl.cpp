// On the desktop the stb functions come from Debian's libstb; the browser build compiles the same
// headers' implementations here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_vorbis.h>
#include <stb_image.h>
