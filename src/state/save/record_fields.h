#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>

// How a save record describes itself: the class name it is stored under and its fields in stream
// order, each a stored name and the member holding it. The binary reader and writer, their format
// table, the JSON codec, the equality and the deep copy all walk this one list, so a new field is its
// member plus one line in its record's Fields(). A field's type in the file follows from the member's
// C++ type (see nrbf::SlotOf).
namespace game::save {

template <class R, class M>
struct Field {
  using Record = R;
  using Type = M;
  std::string_view name;
  M R::*member;
  // The field may hold a record that another field of the tree holds as well (the selected jet, which
  // is also an entry of `jets`); every other record is held by exactly one field.
  bool mayShare = false;
};

template <class... Fs>
struct RecordFields {
  constexpr RecordFields(std::string_view name, Fs... list) : className(name), fields(list...) {}
  std::string_view className;
  std::tuple<Fs...> fields;
  static constexpr std::size_t kCount = sizeof...(Fs);
};

template <class R, class M>
constexpr Field<R, M> Member(std::string_view name, M R::*member) {
  return {name, member, false};
}
template <class R, class M>
constexpr Field<R, M> SharedMember(std::string_view name, M R::*member) {
  return {name, member, true};
}

template <class R>
inline constexpr auto kFields = R::Fields();

// Calls f(field, index) for each field of R, in stream order.
template <class R, class F>
constexpr void ForEachField(F&& f) {
  std::apply(
      [&](const auto&... field) {
        std::size_t i = 0;
        (f(field, i++), ...);
      },
      kFields<R>.fields);
}

// Whether pred(field) holds for every field of R; stops at the first that does not.
template <class R, class F>
constexpr bool AllFields(F&& pred) {
  return std::apply([&](const auto&... field) { return (pred(field) && ...); }, kFields<R>.fields);
}

template <class R>
constexpr std::size_t SharedFieldCount() {
  std::size_t n = 0;
  ForEachField<R>([&](const auto& field, std::size_t) { n += field.mayShare ? 1 : 0; });
  return n;
}

}  // namespace game::save
