#pragma once

#include <string>

#include "platform/data/reflection.h"

#include "state/catalogue_types.h"

namespace game {

// One reward item: an amount of a wallet currency (itemID is the wallet key), or a jet (isJet, and
// itemID is the jet's name). A configured asset; read-only at run time.
struct Item {
  std::string itemID;
  std::string description;
  bool cunsumable = false;
  bool stackable = false;
  bool isJet = true;
  int rewardAmount = 10;
  std::string icon;   // picture name in the reward panel
  std::string icon2;  // picture name in the wheel's collected-prizes row
  Catagory catagory = Catagory::Fokker;
  int cashPrice = 0;
  int gemPrice = 0;
  int tagPrice = 0;
  int adPrice = 10;

  // Reads an item from an inline object, or from the resource "Items/<name>" when given a name.
  static bool FromJson(const platform::Json& j, const std::string& path, std::string* error, Item& out);
  platform::Json ToJson() const;
};

}  // namespace game
