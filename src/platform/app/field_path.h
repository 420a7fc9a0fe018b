#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "platform/data/reflection.h"

// Console paths into the live world: "TYPE.FIELD[.FIELD...]" starts at the first live, enabled
// component of TYPE; "PATH:TYPE.FIELD..." at that component of the object at PATH. A reference
// field followed by more parts moves to what it points at: a component (its fields and operations)
// or a scene object (name, active, activeInHierarchy, tag, layer, position, worldPosition, and its
// components by type name). A value that is a JSON record or array is indexed by key or position.
// A component also answers "enabled", and its object's parts and other components, where it has
// no field of that name.
namespace platform::app {

constexpr int kMaxPathParts = 32;

// Reads the value at `path`. A path naming only a component reads all its fields as one record.
// Returns an empty string, or what was wrong.
std::string GetPath(World& world, std::string_view path, Json& value);

// Writes `value` at `path`. Where the current value is text and `value` is not, `rawText` (the word
// as typed) is written instead, so `set X.label 007` writes "007".
std::string SetPath(World& world, std::string_view path, const Json& value, std::string_view rawText);

// Calls the operation at `path` ("TYPE.OPERATION", or through references). `result` is null for an
// operation that returns nothing.
std::string CallPath(World& world, std::string_view path, std::span<const Json> args, Json& result);

// Every registered field of a component as one record, base class fields first ({} if unregistered).
Json FieldRecord(const Component& component);

}  // namespace platform::app
