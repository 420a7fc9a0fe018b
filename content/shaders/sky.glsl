// Sky: a gradient from the horizon to the zenith, a sun glow and drifting clouds on a high plane. It is
// smooth enough to be drawn small and spread out (sky_upscale).
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
  // Directions interpolate linearly across the screen; only their length does not, and the
  // fragment stage normalises.
  vec4 far = u_invViewProj * vec4(a_position.xy, 1.0, 1.0);
  v_dir = far.xyz / far.w - u_cameraPos;
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_dir;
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
uniform sampler2D u_noise;
out vec4 o_color;

void main() {
  vec3 dir = normalize(v_dir);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(u_skyHorizon.rgb, u_skyTop.rgb, sqrt(up)) : mix(u_skyHorizon.rgb, u_skyGround.rgb, clamp(-up * 8.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sunDir), 0.0);
  float s8 = sun * sun;
  s8 *= s8;
  s8 *= s8;
  c += u_sunColor * (pow(sun, 400.0) * 2.0 + s8 * 0.15);
  // Clouds on a plane high above, from a tiling noise picture, thinning towards the horizon.
  vec2 p = (u_cameraPos.xz + dir.xz * (u_cloudHeight - u_cameraPos.y) / max(up, 0.02) + vec2(u_time, 0.0)) / 9000.0;
  float n = textureLod(u_noise, p, 0.0).r;
  float cover = smoothstep(1.0 - u_cloudCover, 1.0 - u_cloudCover + 0.25, n) * smoothstep(0.02, 0.25, up);
  c = mix(c, vec3(0.96, 0.97, 1.0), cover * 0.85);
  // Fog thickens towards the horizon so distant terrain melts into the sky.
  c = mix(c, u_fogColor, exp(-abs(up) * 12.0) * 0.6);
  o_color = vec4(c, 1.0);
}
#endif
