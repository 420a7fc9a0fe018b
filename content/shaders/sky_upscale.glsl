// The sky, drawn at a quarter of the picture's size, spread over the pixels nothing else covers. It sits
// at the far plane, so covered pixels fail the depth test before they are shaded.
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
  v_uv = a_position.xy * 0.5 + 0.5;
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = textureLod(_MainTex, v_uv, 0.0); }
#endif
