/*
 * Converts a reward item between its JSON form and the struct. Reading accepts either an inline
 * object or a name, which is resolved to a resource document and parsed by the same function;
 * writing gives the inline form.
 */
#include "state/item.h"

#include "platform/data/json_fields.h"
#include "platform/data/resources.h"

#include "state/runtime_resources.h"

namespace game {

bool Item::FromJson(const platform::Json& j, const std::string& path, std::string* error, Item& out) {
  if (j.is_string()) {
    const std::string name = "Items/" + j.get<std::string>();
    std::string err;
    const platform::Json* doc = platform::resources::Load(name, &err);
    if (!doc) {
      *error = path + ": " + err;
      return false;
    }
    // `name` replaces `path` here, so field errors point into the item's own resource instead of
    // the place that refers to it.
    return FromJson(*doc, name, error, out);
  }
  // Filled apart from `out`, so a failed read leaves the caller's item unchanged.
  Item item;
  platform::JsonFields f(j, path, error);
  f.Get("itemID", item.itemID)
      .Get("description", item.description)
      .Get("cunsumable", item.cunsumable)
      .Get("stackable", item.stackable)
      .Get("isJet", item.isJet)
      .GetInRange("rewardAmount", item.rewardAmount, 0, RuntimeResources::kMaxCashAmount)
      .Get("icon", item.icon)
      .Get("icon2", item.icon2)
      .Get("catagory", item.catagory)
      .Get("cashPrice", item.cashPrice)
      .Get("gemPrice", item.gemPrice)
      .Get("tagPrice", item.tagPrice)
      .Get("adPrice", item.adPrice);
  if (!f.Done()) return false;
  out = std::move(item);
  return true;
}

platform::Json Item::ToJson() const {
  using platform::Codec;
  return {{"itemID", itemID},
          {"description", description},
          {"cunsumable", cunsumable},
          {"stackable", stackable},
          {"isJet", isJet},
          {"rewardAmount", rewardAmount},
          {"icon", icon},
          {"icon2", icon2},
          {"catagory", Codec<Catagory>::ToJson(catagory)},
          {"cashPrice", cashPrice},
          {"gemPrice", gemPrice},
          {"tagPrice", tagPrice},
          {"adPrice", adPrice}};
}

}  // namespace game
