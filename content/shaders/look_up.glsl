// Colour grading through a look-up strip (_LutTex: 16 tiles of 16x16, blue across tiles), mixed in
// by _Contribution. Without a strip the picture passes unchanged.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _LutTex;
uniform float _Contribution;
out vec4 o_color;
void main() {
  vec3 c = clamp(texture(_MainTex, v_uv).rgb, 0.0, 1.0);
  ivec2 size = textureSize(_LutTex, 0);
  vec3 graded = c;
  if (size.x >= 256 && size.y >= 16) {
    float cell = c.b * 15.0;
    float lo = floor(cell), hi = min(lo + 1.0, 15.0);
    vec2 rg = (c.rg * 15.0 + 0.5) / vec2(256.0, 16.0);
    vec3 a = texture(_LutTex, rg + vec2(lo / 16.0, 0.0)).rgb;
    vec3 b = texture(_LutTex, rg + vec2(hi / 16.0, 0.0)).rgb;
    graded = mix(a, b, cell - lo);
  }
  o_color = vec4(mix(c, graded, clamp(_Contribution, 0.0, 1.0)), 1.0);
}
#endif
