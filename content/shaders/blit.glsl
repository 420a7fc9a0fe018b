// A plain copy of one picture into another.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = textureLod(_MainTex, v_uv, 0.0); }
#endif
