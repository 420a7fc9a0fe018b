#pragma once

namespace game {

// Jet categories: the hangar's filter and a level's required type (All: any jet may fly it).
enum class JetType { Fokker = 0, Fighter = 1, Passenger = 2, Rescue = 3, All = 4, Special = 5 };

// Item categories; stored with reward items, read by nothing.
enum class Catagory { Fokker = 0, Passenger = 1, Fighter = 2, Other = 3 };

}  // namespace game

namespace platform {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::JetType> {
  static constexpr const char* names[] = {"Fokker", "Fighter", "Passenger", "Rescue", "All", "Special"};
};
template <>
struct EnumNames<game::Catagory> {
  static constexpr const char* names[] = {"Fokker", "Passenger", "Fighter", "Other"};
};
}  // namespace platform
