// Writes the manual page, built from the same tables as --help, so the two cannot drift apart:
//   skylark_man_gen OUT_FILE
#include <cstdio>
#include <fstream>

#include "platform/app/launch_options.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skylark_man_gen OUT_FILE\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << platform::app::ManPage();
  out.close();
  if (!out) {
    std::fprintf(stderr, "skylark_man_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
