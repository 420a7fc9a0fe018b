/*
 * Connects C++ component members to JSON, so that fields can be read and set and operations called
 * by name. A Codec converts one value type; TypeBuilder wraps codecs and member pointers into
 * type-erased functions stored in a TypeInfo, which RegisterType creates and hands to the
 * TypeRegistry. Setting a field runs from the stored function through Codec::FromJson into the
 * member, and an operation call converts its arguments the same way before the method runs. Errors
 * travel back as strings, with an empty string meaning success, and outer layers put the position
 * in front of the inner text.
 */
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/data/reflection.h"

namespace platform {

// Names of an enum's values 0..N-1, for scene data and console output:
//   template <> struct platform::EnumNames<game::GameSession> { static constexpr const char* names[] = {...};
//   };
template <class E>
struct EnumNames;

// Empty when `value` lies in lo..hi (NaN never does), else "VALUE is outside LO to HI".
template <class T>
std::string RangeFault(T value, T lo, T hi) {
  // Written as a positive test so that NaN, which fails both comparisons, falls through to the
  // message. RangeFault(12, 0, 10) returns "12 is outside 0 to 10".
  if (value >= lo && value <= hi) return {};
  auto text = [](T v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(v)) return std::string("not a number");
      char buf[64];
      const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;  // shortest: 0.01f is "0.01"
      return std::string(buf, end);
    } else {
      return std::to_string(v);
    }
  };
  return text(value) + " is outside " + text(lo) + " to " + text(hi);
}

// Path of an object for display: "Root/Child", or "Root/Child:Type" for a component.
std::string DisplayPath(const Object* object);

// How a field type reads from and writes to JSON. FromJson returns an empty string or what was expected.
template <class T, class Enable = void>
struct Codec;

// Strict on purpose of type: the numbers 0 and 1 are refused, and `out` keeps its value on a
// refusal.
template <>
struct Codec<bool> {
  static constexpr const char* kName = "bool";
  static Json ToJson(bool v) { return v; }
  static std::string FromJson(const Json& j, bool& out, const ReferenceResolver&) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return {};
  }
};

// Covers integer types of every width and sign except bool, which has its own codec. The range
// test runs in 64 bits before the cast, so a value too large for T is refused instead of wrapping:
// 300 for a std::uint8_t gives "expected an integer in range".
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* kName = "int";
  static Json ToJson(T v) { return v; }
  static std::string FromJson(const Json& j, T& out, const ReferenceResolver&) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      // Unsigned values are taken first because one above the signed 64-bit maximum would turn
      // negative if read as std::int64_t.
      if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
          return "expected an integer in range";
        out = static_cast<T>(u);
        return {};
      }
      const auto v = j.get<std::int64_t>();
      // The upper bound is compared as unsigned so that it also holds for a 64-bit unsigned T. The
      // v > 0 guard is needed for that: -5 cast to unsigned would be a huge number and be refused
      // for a plain int.
      if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 &&
           static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        return "expected an integer in range";
      out = static_cast<T>(v);
      return {};
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // Whole numbers written in float form are accepted, so 3.0 becomes 3 while 2.5 is refused.
      // NaN also stops here, since it differs from itself.
      if (d != std::floor(d)) return "expected an integer";
      if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        return "expected an integer in range";
      out = static_cast<T>(d);
      return {};
    }
    return "expected an integer";
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* kName = "float";
  static Json ToJson(T v) { return v; }
  static std::string FromJson(const Json& j, T& out, const ReferenceResolver&) {
    if (!j.is_number()) return "expected a number";
    const double d = j.get<double>();
    // JSON text has no NaN or infinity, but a Json value built in code can hold one; it is refused
    // before it reaches the field.
    if (!std::isfinite(d)) return "expected a finite number";
    out = static_cast<T>(d);
    return {};
  }
};

template <>
struct Codec<std::string> {
  static constexpr const char* kName = "string";
  static Json ToJson(const std::string& v) { return v; }
  static std::string FromJson(const Json& j, std::string& out, const ReferenceResolver&) {
    if (!j.is_string()) return "expected a string";
    out = j.get<std::string>();
    return {};
  }
};

// Relies on EnumNames<E>::names being in value order from 0 without gaps, since the array index is
// the enum value. Reordering the names changes what existing scene data means.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kName = "enum";
  static Json ToJson(E v) {
    // A negative value becomes a huge index here, so it fails the bounds test and is written as a
    // number, like any other value without a name.
    const auto i = static_cast<std::size_t>(v);
    const auto& names = EnumNames<E>::names;
    if (i < std::size(names)) return names[i];
    return static_cast<std::int64_t>(v);
  }
  static std::string FromJson(const Json& j, E& out, const ReferenceResolver&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (std::size_t i = 0; i < std::size(names); ++i)
        if (j.get<std::string>() == names[i]) {
          out = static_cast<E>(i);
          return {};
        }
    } else if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      // With three names the numbers 0, 1 and 2 are accepted; 3 and -1 fall through to the message
      // that lists the names.
      if (v >= 0 && static_cast<std::size_t>(v) < std::size(names)) {
        out = static_cast<E>(v);
        return {};
      }
    }
    std::string expected = "expected one of";
    for (const char* n : names)
      expected += std::string(" ") + n;
    return expected;
  }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kName = "vector";
  static Json ToJson(const V& v) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i)
      a.push_back(v[i]);
    return a;
  }
  static std::string FromJson(const Json& j, V& out, const ReferenceResolver&) {
    // The exact size is checked before any element is read, because indexing a const Json array
    // past its end is not bounds-checked.
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
      return "expected an array of " + std::to_string(N) + " numbers";
    for (glm::length_t i = 0; i < N; ++i) {
      if (!j[static_cast<std::size_t>(i)].is_number())
        return "expected an array of " + std::to_string(N) + " numbers";
      out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return {};
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<glm::quat> {
  static constexpr const char* kName = "rotation";
  static Json ToJson(const glm::quat& q) { return Codec<glm::vec3>::ToJson(EulerFromQuat(q)); }
  static std::string FromJson(const Json& j, glm::quat& out, const ReferenceResolver& r) {
    // The angles are read into a local, so a bad array leaves `out` as it was.
    glm::vec3 e;
    if (auto err = Codec<glm::vec3>::FromJson(j, e, r); !err.empty()) return err;
    out = QuatFromEuler(e);
    return {};
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr const char* kName = "array";
  static Json ToJson(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v)
      a.push_back(Codec<T>::ToJson(e));
    return a;
  }
  static std::string FromJson(const Json& j, std::vector<T>& out, const ReferenceResolver& r) {
    if (!j.is_array()) return "expected an array";
    // Elements are decoded into a temporary that replaces `out` only when all of them succeed, so
    // one bad element keeps the old array. T has to be default-constructible for this. A bad third
    // number reports "[2]: expected a number", and nested arrays chain their indexes from the
    // outside in.
    std::vector<T> tmp(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      if (auto err = Codec<T>::FromJson(j[i], tmp[i], r); !err.empty())
        return "[" + std::to_string(i) + "]: " + err;
    out = std::move(tmp);
    return {};
  }
};

// References: "@Root/Child" for an object, "@Root/Child:Type" for a component; a component-typed
// reference to an object takes that object's first component of the type. null empties it.
template <class T>
struct Codec<Ref<T>> {
  static constexpr const char* kName = "reference";
  static Json ToJson(const Ref<T>& v) {
    if (!v) return nullptr;
    return DisplayPath(v.Get());
  }
  static std::string FromJson(const Json& j, Ref<T>& out, const ReferenceResolver& r) {
    if (j.is_null()) {
      out.Reset();
      return {};
    }
    if (!j.is_string()) return "expected a reference \"@Path\" or null";
    std::string err;
    // Resolve fills `err` when it finds nothing, and `out` then keeps its old reference; only an
    // explicit null empties it.
    Object* o = r.Resolve(j.get<std::string>(), &err);
    if (!o) return err;
    if constexpr (std::is_same_v<T, SceneObject>) {
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        out = so;
        return {};
      }
      // A component given to an object field stands for the object that owns it.
      if (auto* c = dynamic_cast<Component*>(o)) {
        out = &c->Owner();
        return {};
      }
    } else {
      // The exact object is tried first, and the search by type happens only when the path names a
      // scene object. A path to a component of another type is therefore an error, even if its
      // owner also has a component of type T.
      if (auto* t = dynamic_cast<T*>(o)) {
        out = t;
        return {};
      }
      if (auto* so = dynamic_cast<SceneObject*>(o))
        if (T* t = so->GetComponent<T>()) {
          out = t;
          return {};
        }
    }
    return "the object named by " + j.get<std::string>() + " has no component of the field's type";
  }
  // Gives the referenced object itself instead of its path. Having this function is what makes
  // HasReach true for a codec.
  static Object* Reach(const Ref<T>& v) { return v.Get(); }
};

// The primary template is the fallback: when Codec<T> has no callable Reach, the specialization
// below drops out by substitution failure. Of the codecs here only Ref<T> qualifies, so a vector
// of references counts as having none.
template <class T, class = void>
struct HasReach : std::false_type {};
template <class T>
struct HasReach<T, std::void_t<decltype(Codec<T>::Reach(std::declval<const T&>()))>> : std::true_type {};

// Registration of a component type's fields and operations:
//   TypeRegistry::Get().Register<DataHandler>("DataHandler")
//       .Field("comingFromLevels", &DataHandler::comingFromLevels)
//       .Op("GetData", &DataHandler::GetData);
template <class C>
class TypeBuilder {
 public:
  // Holds a reference, so every chained call edits the record that TypeRegistry::Add returned, not
  // a copy.
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // M may be a base of C, because the address of an inherited member has the base's type. The
  // stored functions capture only the member pointer and cast the component to C with static_cast,
  // which checks nothing at run time, so they must be called with an instance of C.
  template <class F, class M>
  TypeBuilder& Field(std::string name, F M::*member) {
    static_assert(std::is_base_of_v<M, C>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<F>::kName;
    f.get = [member](const Component& c) { return Codec<F>::ToJson(static_cast<const C&>(c).*member); };
    f.set = [member](Component& c, const Json& j, const ReferenceResolver& r) {
      return Codec<F>::FromJson(j, static_cast<C&>(c).*member, r);
    };
    // Other field types leave `reach` empty, so it has to be tested before it is called.
    if constexpr (HasReach<F>::value)
      f.reach = [member](const Component& c) { return Codec<F>::Reach(static_cast<const C&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A number field that scene data and the console may only set within lo..hi: a value outside is
  // refused with the range, and the field keeps what it had.
  template <class F, class M>
  TypeBuilder& Field(std::string name, F M::*member, F lo, F hi) {
    static_assert(std::is_arithmetic_v<F> && !std::is_same_v<F, bool>);
    Field(std::move(name), member);
    // Replaces the setter that the call above just appended, which is why it uses back(). F is
    // deduced from the member and from both bounds, so a float field needs bounds such as 0.0f and
    // 1.0f; plain 0 and 1 do not compile. With 0 to 10 on a field holding 5, a JSON 12 ends up in
    // `value`, fails RangeFault, and the field stays 5. Writes from C++ code do not pass through
    // this check.
    info_.fields.back().set = [member, lo, hi](Component& c, const Json& j, const ReferenceResolver& r) {
      F value{};
      if (std::string err = Codec<F>::FromJson(j, value, r); !err.empty()) return err;
      if (std::string err = RangeFault(value, lo, hi); !err.empty()) return err;
      static_cast<C&>(c).*member = value;
      return std::string();
    };
    return *this;
  }

  // A read-only value computed by a getter (a property of the design, or a view of nested data).
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = true;
    using R = std::decay_t<decltype(std::invoke(getter, std::declval<C&>()))>;
    f.typeName = "property";
    // std::invoke lets the getter be a method, a data member or a callable taking C&. The
    // const_cast is there because a getter may be non-const, so a getter should not change the
    // component it reads. A Json result is passed on as it is; other types go through their codec.
    f.get = [getter](const Component& c) {
      if constexpr (std::is_same_v<R, Json>)
        return std::invoke(getter, const_cast<C&>(static_cast<const C&>(c)));
      else
        return Codec<R>::ToJson(std::invoke(getter, const_cast<C&>(static_cast<const C&>(c))));
    };
    // Filled in so that a write yields an error text; calling an empty std::function would throw.
    f.set = [](Component&, const Json&, const ReferenceResolver&) {
      return std::string("the field is read-only");
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Two overloads are needed because a pointer to a const method is a separate type. Arguments are
  // passed as lvalues of the decayed types, so parameters taken by value or by lvalue reference
  // work, while an rvalue reference parameter does not compile. What a method writes through a
  // reference parameter is lost with the temporaries.
  template <class R, class M, class... A>
  TypeBuilder& Op(std::string name, R (M::*fn)(A...)) {
    return AddOp<R, A...>(std::move(name), [fn](C& c, std::decay_t<A>&... a) { return (c.*fn)(a...); });
  }
  template <class R, class M, class... A>
  TypeBuilder& Op(std::string name, R (M::*fn)(A...) const) {
    return AddOp<R, A...>(std::move(name), [fn](C& c, std::decay_t<A>&... a) { return (c.*fn)(a...); });
  }

 private:
  template <class R, class... A, class Fn>
  TypeBuilder& AddOp(std::string name, Fn fn) {
    OperationInfo op;
    op.name = std::move(name);
    op.arity = static_cast<int>(sizeof...(A));
    // The index sequence pairs each parameter type with its position in `args`, letting Invoke
    // expand both together.
    op.call = [fn](Component& c, std::span<const Json> args, const ReferenceResolver& r, Json& result) {
      return Invoke<R, A...>(fn, static_cast<C&>(c), args, r, result, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  template <class R, class... A, class Fn, std::size_t... I>
  static std::string Invoke(const Fn& fn, C& c, std::span<const Json> args, const ReferenceResolver& r,
                            Json& result, std::index_sequence<I...>) {
    // The count must match exactly, as C++ default arguments are not visible through a method
    // pointer.
    if (args.size() != sizeof...(A))
      return "expected " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
    // All arguments are converted before the method is called, so a bad one means it does not run
    // and `result` is untouched. The fold goes left to right and skips the rest after the first
    // error: for an operation taking (int, float), the arguments 1.5 and "a" report only "argument
    // 1: expected an integer".
    std::tuple<std::decay_t<A>...> values;
    std::string err;
    ((err.empty() ? (err = ArgFromJson(args[I], std::get<I>(values), r, I)) : err), ...);
    if (!err.empty()) return err;
    if constexpr (std::is_void_v<R>) {
      fn(c, std::get<I>(values)...);
      // A void operation reports null, so a successful call always sets `result`.
      result = nullptr;
    } else {
      result = Codec<std::decay_t<R>>::ToJson(fn(c, std::get<I>(values)...));
    }
    return {};
  }

  template <class T>
  static std::string ArgFromJson(const Json& j, T& out, const ReferenceResolver& r, std::size_t index) {
    std::string err;
    if constexpr (std::is_same_v<T, std::string>) {
      // Console words that look like numbers still pass as text where the operation takes text.
      if (!j.is_string() && !j.is_null()) {
        // The number 5 arrives as "5". Real strings skip this branch because dump() would put
        // quotes around them, and null goes on to the codec, which refuses it.
        out = j.dump();
        return {};
      }
    }
    err = Codec<T>::FromJson(j, out, r);
    // `index` counts from 0 and the message from 1.
    return err.empty() ? err : "argument " + std::to_string(index + 1) + ": " + err;
  }

  TypeInfo& info_;
};

// Registers (or extends) a component type. `Base` names a registered base class whose fields and
// operations the new type inherits.
template <class C, class Base = void>
TypeBuilder<C> RegisterType(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(C);
  // Abstract types and those without a default constructor get no `create`; they can still be
  // registered, for example as a base.
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
    info.create = [] { return std::unique_ptr<Component>(new C()); };
  // True for classes derived from C as well, since it tests with dynamic_cast.
  info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
  // The base is looked up during this call, so it has to be registered before the types derived
  // from it.
  if constexpr (!std::is_void_v<Base>) info.base = TypeRegistry::Get().Find(typeid(Base));
  return TypeBuilder<C>(TypeRegistry::Get().Add(std::move(info)));
}

}  // namespace platform
