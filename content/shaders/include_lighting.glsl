// Sun, hemisphere ambient, point lights and exponential fog, shared by lit surfaces. Point lights
// only with POINT_LIGHTS defined: the renderer asks for it where a light's range reaches.
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform float u_fogDensity;

// Ambient and sun on a surface facing `n`.
vec3 SunLight(vec3 n) {
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  return ambient + u_sunColor * max(dot(n, u_sunDir), 0.0);
}

#ifdef POINT_LIGHTS
uniform vec3 u_pointPos[4];
uniform vec4 u_pointColor[4];
vec3 PointLight(vec3 n, vec3 world) {
  vec3 light = vec3(0.0);
  // All four slots every time (unused ones are black): the software rasteriser runs loops bounded by
  // a uniform many times slower.
  for (int i = 0; i < 4; ++i) {
    vec3 d = u_pointPos[i] - world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_pointColor[i].w, 0.0, 1.0);
    light += u_pointColor[i].rgb * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  return light;
}
#else
vec3 PointLight(vec3 n, vec3 world) { return vec3(0.0); }
#endif

vec3 Lighting(vec3 albedo, vec3 n, vec3 world) { return albedo * (SunLight(n) + PointLight(n, world)); }

// How much of a surface's own colour survives the fog between it and the eye (1: all).
float FogFactor(vec3 world) { return clamp(exp(-u_fogDensity * length(world - u_cameraPos)), 0.0, 1.0); }

vec3 Fog(vec3 color, vec3 world) { return mix(u_fogColor, color, FogFactor(world)); }
