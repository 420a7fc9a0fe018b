/*
 * Copies, searches and compares save trees. Copy and comparison walk each record's Fields() list,
 * so a new field of an already handled type is taken in without changes here. nrbf::SlotOf picks
 * at compile time how a field is treated: records and record arrays are followed into their
 * contents. Cloner keeps pointer sharing as it copies, while the comparison looks only at values.
 */
#include "state/save/game_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "state/save/nrbf_format.h"

namespace game {
namespace {

// Copies records once each, so that a record reached twice is one record in the copy as well.
class Cloner {
 public:
  template <class T>
  std::shared_ptr<T> Record(const std::shared_ptr<T>& from) {
    if (!from) return nullptr;
    auto it = copies_.find(from.get());
    if (it != copies_.end()) return std::static_pointer_cast<T>(it->second);
    // This copy is shallow: its record pointers still lead into the source until Inner replaces
    // them. It enters the map before that walk, so a record met again on the way resolves to this
    // copy and is not copied twice.
    auto to = std::make_shared<T>(*from);
    copies_.emplace(from.get(), to);
    Inner(*to);
    return to;
  }

  template <class T>
  void Array(RecordArray<T>& a) {
    if (!a) return;
    for (auto& e : *a)
      e = Record(e);
  }

  template <class R>
  void Inner(R& r) {
    save::ForEachField<R>([&](const auto& field, std::size_t) {
      auto& value = r.*field.member;
      constexpr nrbf::Slot slot = nrbf::SlotOf<std::decay_t<decltype(value)>>();
      if constexpr (slot == nrbf::Slot::Record)
        value = Record(value);
      else if constexpr (slot == nrbf::Slot::RecordArray)
        Array(value);
    });
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> copies_;
};

template <class R>
bool SameRecord(const R& a, const R& b);

// Floats compare by their bits, except that every NaN equals every NaN.
template <class M>
bool SameValue(const M& a, const M& b) {
  constexpr nrbf::Slot slot = nrbf::SlotOf<M>();
  if constexpr (slot == nrbf::Slot::Single) {
    if (std::isnan(a) && std::isnan(b)) return true;
    // 0.0f and -0.0f differ in the sign bit, so they count as different here although == calls
    // them equal.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  } else if constexpr (slot == nrbf::Slot::Record) {
    if (!a || !b) return !a && !b;
    return a == b || SameRecord(*a, *b);
  } else if constexpr (slot == nrbf::Slot::FloatArray || slot == nrbf::Slot::RecordArray) {
    if (!a || !b) return !a && !b;
    // The four-iterator form also compares lengths, so arrays of 2 and 3 elements are unequal.
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
                      [](const auto& x, const auto& y) { return SameValue(x, y); });
  } else {
    return a == b;
  }
}

template <class R>
bool SameRecord(const R& a, const R& b) {
  return save::AllFields<R>([&](const auto& field) { return SameValue(a.*field.member, b.*field.member); });
}

}  // namespace

std::shared_ptr<JetData> GameData::GetJetByID(const std::string& id) const {
  if (!jets) return nullptr;
  for (const auto& jet : *jets)
    if (jet && jet->jetName && *jet->jetName == id) return jet;
  return nullptr;
}

std::shared_ptr<GameData> CloneGameData(const GameData& data) {
  auto copy = std::make_shared<GameData>(data);
  Cloner().Inner(*copy);
  return copy;
}

std::optional<std::size_t> SelectedJetSharedIndex(const GameData& data) {
  if (!data.selectedJet || !data.jets) return std::nullopt;
  // Matches by pointer, not by value: an equal but separate record gives nullopt.
  for (std::size_t i = 0; i < data.jets->size(); ++i)
    if ((*data.jets)[i] == data.selectedJet) return i;
  return std::nullopt;
}

bool SameValues(const GameData& a, const GameData& b) {
  return SameRecord(a, b);
}

bool SameValues(const JetData& a, const JetData& b) {
  return SameRecord(a, b);
}

}  // namespace game
