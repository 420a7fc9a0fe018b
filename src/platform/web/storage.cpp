#include "platform/web/storage.h"

#include <emscripten/emscripten.h>

namespace platform::web {

void PersistSoon() {
  // The page defines skylarkPersist (index.html); a page without it keeps the files in memory only.
  // clang-format off
  EM_ASM({
    if (typeof Module.skylarkPersist === 'function') Module.skylarkPersist();
  });
  // clang-format on
}

bool OpenInNewTab(const std::string& url) {
  return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, url.c_str()) !=
         0;
}

}  // namespace platform::web
