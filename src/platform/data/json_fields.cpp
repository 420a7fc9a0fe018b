/*
 * Checks that a JSON value is an object and, once the reads are over, that it held no key nobody
 * asked for. Fields that would need a reference looked up get a resolver that refuses every text.
 */
#include "platform/data/json_fields.h"

namespace platform {

namespace {
struct NoAssetRefs : ReferenceResolver {
  Object* Resolve(std::string_view, std::string* e) const override {
    *e = "references are not allowed in an asset";
    return nullptr;
  }
};
}  // namespace

JsonFields::JsonFields(const Json& object, std::string path, std::string* error)
    : object_(object), path_(std::move(path)), error_(error) {
  if (!object_.is_object()) Fail(path_ + ": expected an object");
}

const ReferenceResolver& JsonFields::NoReferences() {
  static const NoAssetRefs none;
  return none;
}

void JsonFields::Fail(std::string why) {
  // Only the first failure reaches the caller's string, as ok_ turns false with it.
  if (ok_ && error_) *error_ = std::move(why);
  ok_ = false;
}

bool JsonFields::Done() {
  // A value that is no object has already failed in the constructor, so key() below runs on
  // objects only.
  if (!ok_) return false;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (!it.key().empty() && it.key().front() == '_') continue;  // comments and notes in content files
    bool asked = false;
    for (std::string_view k : asked_)
      asked = asked || k == it.key();
    if (!asked) {
      Fail(path_ + ": unknown key \"" + it.key() + "\"");
      break;
    }
  }
  return ok_;
}

}  // namespace platform
