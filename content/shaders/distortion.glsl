// Heat-haze distortion: the picture wobbles by _DistortionStrength (a fraction of its size).
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _DistortionStrength;
uniform float _DistortionTime;
out vec4 o_color;
void main() {
  vec2 wobble = vec2(sin(v_uv.y * 40.0 + _DistortionTime * 3.0), cos(v_uv.x * 30.0 + _DistortionTime * 2.0));
  o_color = vec4(texture(_MainTex, v_uv + wobble * _DistortionStrength).rgb, 1.0);
}
#endif
