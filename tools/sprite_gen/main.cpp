// Draws the game's menu and reward pictures: skylark_sprite_gen TEXTURES_DIR
//   TEXTURES_DIR/<name>.png for every sprite in sprites.cpp (reward and prize icons, jets from above,
//   the menu's button, panel, star, padlock and wallet icons, the in-level HUD's dial, icons and pad).
// The output is the same on every run; the files are committed, so the game needs no build step.
#include <cstdio>
#include <string>

#include "sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TEXTURES_DIR\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!sprite_gen::WriteAll(argv[1], &error)) {
    std::fprintf(stderr, "sprite_gen: %s\n", error.c_str());
    return 1;
  }
  std::printf("sprite_gen: %zu pictures in %s\n", sprite_gen::Sprites().size(), argv[1]);
  return 0;
}
