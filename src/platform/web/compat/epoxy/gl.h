#pragma once
// The browser build draws through WebGL 2, which Emscripten offers as OpenGL ES 3.0; the renderer's
// includes of epoxy land here, so it keeps one source for both.
#include <GLES3/gl3.h>

// WebGL 2 has no multi-draw without an extension: the few runs of the sky are drawn one by one.
inline void glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                                GLsizei drawcount) {
  for (GLsizei i = 0; i < drawcount; ++i)
    glDrawElements(mode, count[i], type, indices[i]);
}
