#include "platform/core/log.h"

int main() {
  platform::log::Info("skylark");
  return 0;
}
