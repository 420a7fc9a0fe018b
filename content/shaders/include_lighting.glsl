// Sun, hemisphere ambient, point lights and exponential fog, shared by lit surfaces.
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_pointPos[4];
uniform vec4 u_pointColor[4];

vec3 Lighting(vec3 albedo, vec3 n, vec3 world) {
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 light = ambient + u_sunColor * max(dot(n, u_sunDir), 0.0);
  // All four slots every time (unused ones are black): the software rasteriser runs loops bounded by
  // a uniform many times slower.
  for (int i = 0; i < 4; ++i) {
    vec3 d = u_pointPos[i] - world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_pointColor[i].w, 0.0, 1.0);
    light += u_pointColor[i].rgb * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  return albedo * light;
}

// How much of a surface's own colour survives the fog between it and the eye (1: all).
float FogFactor(vec3 world) { return clamp(exp(-u_fogDensity * length(world - u_cameraPos)), 0.0, 1.0); }

vec3 Fog(vec3 color, vec3 world) { return mix(u_fogColor, color, FogFactor(world)); }
