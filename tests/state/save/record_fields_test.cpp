#include <string>
#include <tuple>
#include <type_traits>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "state/save/game_data.h"

namespace game {
namespace {

// Every codec and the equality walk Fields(), so a member left out of it would be neither saved nor
// compared, and no round trip could notice. Fields() must list each member once, in declaration
// order (the order of the file): a member missing from the list shows as a gap wider than padding
// (one small enough to hide in the padding before a wider member is not seen here).
template <class R>
void ExpectFieldsCoverTheRecord() {
  const std::string record(save::kFields<R>.className);
  R r;
  const auto* base = reinterpret_cast<const unsigned char*>(&r);
  std::size_t end = 0;
  save::ForEachField<R>([&](const auto& field, std::size_t) {
    using M = typename std::decay_t<decltype(field)>::Type;
    auto at = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(r.*field.member)) - base);
    ASSERT_GE(at, end) << record << "." << field.name << " is listed out of member order";
    EXPECT_LT(at - end, alignof(M)) << record << ": a member before " << field.name << " is not listed";
    end = at + sizeof(M);
  });
  EXPECT_LT(sizeof(R) - end, alignof(R)) << record << ": a member after the last listed one is not listed";
}

TEST(SaveRecordFields, ListEveryMemberOnceInDeclarationOrder) {
  []<class... Rs>(std::tuple<Rs...>*) {
    (ExpectFieldsCoverTheRecord<Rs>(), ...);
  }(static_cast<SaveRecordTypes*>(nullptr));
}

struct LeftOut {
  std::int32_t a = 0;
  NullableString forgotten;
  std::int32_t b = 0;
  static constexpr auto Fields() {
    return save::RecordFields{"LeftOut", save::Member("a", &LeftOut::a), save::Member("b", &LeftOut::b)};
  }
};
struct Swapped {
  std::int32_t a = 0;
  std::int32_t b = 0;
  static constexpr auto Fields() {
    return save::RecordFields{"Swapped", save::Member("b", &Swapped::b), save::Member("a", &Swapped::a)};
  }
};

// The failures the check reports, one message a line, without failing this test.
std::string FailuresOf(void (*check)()) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    check();
  }
  std::string text;
  for (int i = 0; i < results.size(); ++i)
    text += std::string(results.GetTestPartResult(i).message()) + "\n";
  return text;
}

TEST(SaveRecordFields, TheCheckSeesAForgottenOrMisplacedMember) {
  std::string leftOut = FailuresOf(&ExpectFieldsCoverTheRecord<LeftOut>);
  EXPECT_NE(leftOut.find("LeftOut: a member before b is not listed"), std::string::npos) << leftOut;
  std::string swapped = FailuresOf(&ExpectFieldsCoverTheRecord<Swapped>);
  EXPECT_NE(swapped.find("Swapped.a is listed out of member order"), std::string::npos) << swapped;
}

}  // namespace
}  // namespace game
