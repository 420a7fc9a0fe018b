#pragma once

#include <string>

namespace platform::web {

// Copies the data folder (mounted on the browser's IndexedDB) out to IndexedDB soon, so what was just
// written survives a reload or a closed tab. Calls while a copy runs are folded into one more copy
// after it. The page's script does the copying and reports a refused or full store on the page.
void PersistSoon();

// Opens `url` in a new tab of the browser; false when the browser blocked it (a pop-up blocker).
bool OpenInNewTab(const std::string& url);

}  // namespace platform::web
