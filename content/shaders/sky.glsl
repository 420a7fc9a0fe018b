// Sky: a gradient from the horizon to the zenith, a sun glow and drifting clouds on a high plane.
#include "include_fullscreen.glsl"
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_fogColor;
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyGround;
uniform float u_cloudCover;
uniform float u_cloudHeight;
uniform float u_time;
out vec4 o_color;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), s.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), s.x), s.y);
}

void main() {
  vec4 far = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(u_skyHorizon.rgb, u_skyTop.rgb, pow(up, 0.6)) : mix(u_skyHorizon.rgb, u_skyGround.rgb, clamp(-up * 8.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sunDir), 0.0);
  c += u_sunColor * (pow(sun, 400.0) * 2.0 + pow(sun, 8.0) * 0.15);
  if (up > 0.02 && u_cloudCover > 0.0) {
    vec2 p = (u_cameraPos.xz + dir.xz * (u_cloudHeight - u_cameraPos.y) / up + vec2(u_time, 0.0)) / 900.0;
    float n = Noise(p) * 0.65 + Noise(p * 2.7) * 0.35;
    float cover = smoothstep(1.0 - u_cloudCover, 1.0 - u_cloudCover + 0.25, n) * smoothstep(0.02, 0.25, up);
    c = mix(c, vec3(0.96, 0.97, 1.0), cover * 0.85);
  }
  // Fog thickens towards the horizon so distant terrain melts into the sky.
  c = mix(c, u_fogColor, exp(-abs(up) * 12.0) * 0.6);
  o_color = vec4(c, 1.0);
}
#endif
