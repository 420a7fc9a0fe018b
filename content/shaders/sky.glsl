// Sky: a gradient from the horizon to the zenith, a broad sun glow and drifting clouds on a high plane,
// all worked out per vertex of a screen grid behind everything. The sky changes slowly across the
// screen, and the software rasteriser then only fills the pixels nothing else covers.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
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
uniform sampler2D u_noise;
out vec3 v_color;
void main() {
  vec4 far = u_invViewProj * vec4(a_position.xy, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(u_skyHorizon.rgb, u_skyTop.rgb, sqrt(up))
                     : mix(u_skyHorizon.rgb, u_skyGround.rgb, clamp(-up * 8.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sunDir), 0.0);
  float s8 = sun * sun;
  s8 *= s8;
  s8 *= s8;
  c += u_sunColor * (s8 * 0.15);
  // Clouds on a plane high above, from a tiling noise picture, thinning towards the horizon.
  vec2 p = (u_cameraPos.xz + dir.xz * (u_cloudHeight - u_cameraPos.y) / max(up, 0.02) + vec2(u_time, 0.0)) / 9000.0;
  float n = textureLod(u_noise, p, 0.0).r;
  float cover = smoothstep(1.0 - u_cloudCover, 1.0 - u_cloudCover + 0.25, n) * smoothstep(0.02, 0.25, up);
  c = mix(c, vec3(0.96, 0.97, 1.0), cover * 0.85);
  // Fog thickens towards the horizon so distant terrain melts into the sky.
  v_color = mix(c, u_fogColor, exp(-abs(up) * 12.0) * 0.6);
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
#endif
