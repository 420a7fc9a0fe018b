/*
 * Remembers which failure codes have been told, so a repeated code stays silent while a different
 * one gets its own line, and the next success clears them all.
 */
#include "platform/app/save_reporter.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform::files {

void SaveReporter::Failed(const WriteFailure& failure) {
  if (std::find(told_.begin(), told_.end(), failure.code) != told_.end()) return;
  told_.push_back(failure.code);
  log::Error("cannot save " + what_ + ": " + failure.path.string() + ": " + failure.reason);
}

void SaveReporter::Succeeded(const std::filesystem::path& path) {
  if (told_.empty()) return;
  told_.clear();
  log::Info("saving " + what_ + " works again: " + path.string());
}

}  // namespace platform::files
