/*
 * Turns a save tree into .NET binary formatter bytes and works out the bucket count stored with
 * the wallet. An Emitter walks a queue that starts with the root. Primitives, strings and nulls
 * are written in place, while records, arrays and dictionaries become references whose targets
 * join the queue when first seen, so an id is used before the object it names is written. The
 * writers share one id counter, one library id and one metadata id per class, so reordering
 * look-ups changes the numbers in the file. Addresses inside the tree serve as identities, so it
 * must not change during a write.
 */
#include "state/save/nrbf_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "state/save/flat_map.h"
#include "state/save/nrbf_format.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::ClassId;
using nrbf::RecordType;

// What an object id stands for: the address of the C++ object plus what kind of object it is,
// because a record and its first field share an address.
enum class Tag : std::uint8_t { Record, Array, String, Dictionary, Pairs, Comparer, Library };
// The wallet needs the tag too: its pair array is looked up under the dictionary's own address,
// and only Tag::Pairs tells the two apart.
struct Key {
  const void* p = nullptr;
  Tag tag = Tag::Record;
  bool operator==(const Key&) const = default;
};
// Mixing in the tag spreads objects that share an address. Tag::Record is 0 and leaves the
// pointer's hash as it is.
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<const void*>()(k.p) ^ (static_cast<std::size_t>(k.tag) * 0x9e3779b97f4a7c15ull);
  }
};

// Equal texts count as one string only within one scope. The view points into the tree being
// written, so Run empties the pool before it starts on another tree.
struct PoolKey {
  const void* scope = nullptr;
  std::string_view text;
  bool operator==(const PoolKey&) const = default;
};
struct PoolHash {
  std::size_t operator()(const PoolKey& k) const {
    return std::hash<std::string_view>()(k.text) ^ std::hash<const void*>()(k.scope);
  }
};

enum class Kind : std::uint8_t { Record, IntArray, FloatArray, RecordArray, Dictionary, Comparer, PairArray };
// An object that has its id but is not written yet. `kind` decides what type `p` is cast back to;
// `cls` picks the writer for Record and RecordArray only, and the comparer leaves `p` null.
struct Pending {
  Kind kind;
  ClassId cls;
  const void* p;
  std::int32_t id;
};

// The one comparer object and the one library, as the platform shares them between dictionaries.
const char kComparerObject = 0;
// Only the address is used, as a key in ids_; the value is never read.
const char kLibraryObject = 0;

// Run resets the state, so one Emitter can write many trees, one after another. prev_ and prevId_
// keep old values, but they are not read while hasPrev_ is false.
class Emitter {
 public:
  void Run(const GameData& root, std::string& out) {
    out_ = &out;
    length_ = 0;
    // Takes up the capacity left by an earlier save at once. Bytes past length_ mean nothing until
    // they are written, and the last resize cuts them off.
    out.resize(std::max<std::size_t>(out.capacity(), 8192));
    nextId_ = 1;
    hasPrev_ = false;
    ids_.Clear();
    metadata_.fill(std::nullopt);
    libraryId_ = 0;
    queue_.clear();
    scopes_.Clear();
    pool_.Clear();

    bool isNew = false;
    // The root must be looked up first: that gives it id 1, which the header then names.
    std::int32_t rootId = GetId({&root, Tag::Record}, isNew);
    Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back({Kind::Record, ClassId::GameData, &root, rootId});
    // Walked by index because the writers append to the queue, which may move its elements; the
    // loop ends once no writer finds a new object.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      Pending p = queue_[i];  // a copy: writing it may grow the queue
      WritePending(p);
    }
    Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    out.resize(length_);
  }

 private:
  // --- bytes -----------------------------------------------------------------------------------
  // Room for `n` more bytes: the string is sized ahead and trimmed at the end, which is much
  // cheaper than appending byte by byte.
  char* Room(std::size_t n) {
    // With 8192 bytes, 8190 of them used, a request for 4 doubles the string to 16384. The pointer
    // returned is good only until the next call, which may move the string.
    if (out_->size() - length_ < n) out_->resize(std::max(out_->size() * 2, length_ + n));
    char* p = out_->data() + length_;
    length_ += n;
    return p;
  }
  void Byte(std::uint8_t b) { *Room(1) = static_cast<char>(b); }
  // Shifting gives little-endian bytes on any host: 0x01020304 is written as 04 03 02 01.
  void I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    char* p = Room(4);
    p[0] = static_cast<char>(u & 0xff);
    p[1] = static_cast<char>((u >> 8) & 0xff);
    p[2] = static_cast<char>((u >> 16) & 0xff);
    p[3] = static_cast<char>(u >> 24);
  }
  // Copies the bit pattern, so negative zero and NaN payloads are kept.
  void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
  void Bool(bool v) { Byte(v ? 1 : 0); }
  // The length goes first, seven bits to a byte with the low bits leading, and a set high bit
  // means another byte follows. 300 becomes AC 02; an empty string is a single 0 byte.
  void Lps(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      Byte(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    Byte(static_cast<std::uint8_t>(n));
    if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
  }
  void Reference(std::int32_t id) {
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    I32(id);
  }
  void Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
  // Writes a run of nulls in its shortest form: nothing for 0, a plain null for 1, a one-byte
  // count for 2 to 255 and a four-byte count from 256.
  void Nulls(std::int32_t n) {
    if (n <= 0) return;
    if (n == 1) {
      Null();
    } else if (n < 256) {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
      Byte(static_cast<std::uint8_t>(n));
    } else {
      Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
      I32(n);
    }
  }

  // --- object ids, as the formatter hands them out ------------------------------------------------
  // Every look-up takes the next number, even for an object that already has one, except a repeat
  // of the object looked up just before.
  std::int32_t GetId(Key key, bool& isNew) {
    if (hasPrev_ && key == prev_) {
      isNew = false;
      return prevId_;
    }
    // The number is spent before the table is asked. Looking up A, B, A, C gives 1, 2, 1, 4, since
    // the second A uses up 3; A, A, C gives 1, 1, 2.
    std::int32_t next = nextId_++;
    auto [id, inserted] = ids_.TryEmplace(key, next);
    isNew = inserted;
    hasPrev_ = true;
    prev_ = key;
    prevId_ = *id;
    return *id;
  }
  // A struct is written inline under a negative number of its own.
  std::int32_t ValueTypeId() { return -(nextId_++); }

  // Queues an object only on its first look-up, so a shared record is written once and later
  // fields get the same id. The caller can refer to that id straight away.
  std::int32_t Schedule(Key key, Kind kind, ClassId cls, const void* p) {
    bool isNew = false;
    std::int32_t id = GetId(key, isNew);
    if (isNew) queue_.push_back({kind, cls, p, id});
    return id;
  }

  // Ids start at 1, so 0 means the library is not written yet. Its record has to stand before the
  // first class record that names it, and it takes a number from the same counter.
  void EnsureLibrary() {
    if (libraryId_ != 0) return;
    bool isNew = false;
    libraryId_ = GetId({&kLibraryObject, Tag::Library}, isNew);
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    I32(libraryId_);
    Lps(nrbf::kDefaultLibraryName);
  }

  // Writes the head of an object; the caller must follow it with the member values in schema
  // order. The library check comes first because its record cannot sit inside the class record.
  void BeginObject(ClassId cls, std::int32_t id) {
    const nrbf::ClassSchema& s = nrbf::Schema(cls);
    if (!s.system) EnsureLibrary();
    auto& meta = metadata_[static_cast<std::size_t>(cls)];
    // A class already described needs only the id of its first object. For pairs that id is
    // negative, as it came from ValueTypeId.
    if (meta) {
      Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
      I32(id);
      I32(*meta);
      return;
    }
    meta = id;
    Byte(static_cast<std::uint8_t>(s.system ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes));
    I32(id);
    Lps(s.name);
    I32(static_cast<std::int32_t>(s.members.size()));
    for (const auto& m : s.members)
      Lps(m.name);
    // The format groups the description: all names, then all type bytes, then the extra data of
    // those types that have some. Merging these loops would break the layout.
    for (const auto& m : s.members)
      Byte(static_cast<std::uint8_t>(nrbf::WireTypeOf(m).type));
    for (const auto& m : s.members) {
      nrbf::WireType w = nrbf::WireTypeOf(m);
      switch (w.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          Byte(static_cast<std::uint8_t>(w.primitive));
          break;
        case BinaryType::SystemClass:
          Lps(w.className);
          break;
        case BinaryType::Class:
          Lps(w.className);
          I32(libraryId_);
          break;
        default:
          break;
      }
    }
    if (!s.system) I32(libraryId_);
  }

  // --- member values -----------------------------------------------------------------------------
  const void* ScopeOf(const void* record) const {
    // A record that no array has registered is its own scope, so equal strings are shared only
    // within it.
    const void* const* scope = scopes_.Find(record);
    return scope ? *scope : record;
  }

  void String(const std::string& s, const void* scope) {
    // The first string with this text in the scope stands for all its equals. Its address is the
    // id key, so the first use writes the text and later ones a reference. Strings are written on
    // the spot and never queued.
    const std::string* canonical = *pool_.TryEmplace(PoolKey{scope, s}, &s).first;
    bool isNew = false;
    std::int32_t id = GetId({canonical, Tag::String}, isNew);
    if (!isNew) {
      Reference(id);
      return;
    }
    Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    I32(id);
    Lps(s);
  }
  // Null and empty stay distinct: null is a record without an id, while an empty string takes an
  // id and a zero length.
  void String(const NullableString& s, const void* scope) {
    if (s)
      String(*s, scope);
    else
      Null();
  }

  template <class T>
  void Ref(const std::shared_ptr<T>& p, ClassId cls) {
    // A null pointer spends no number, so the ids after it do not shift.
    if (!p) return Null();
    Reference(Schedule({p.get(), Tag::Record}, Kind::Record, cls, p.get()));
  }
  // The key is the address of the member, while the queue gets the vector inside it, the type
  // WriteRecords casts back to.
  template <class T>
  void Ref(const RecordArray<T>& a, ClassId cls) {
    if (!a) return Null();
    Reference(Schedule({&a, Tag::Array}, Kind::RecordArray, cls, &*a));
  }
  // The class is only a filler here, as WriteInts does not look at it.
  void Ref(const IntArray& a) {
    if (!a) return Null();
    Reference(Schedule({&a, Tag::Array}, Kind::IntArray, ClassId::GameData, &*a));
  }
  void Ref(const FloatArray& a) {
    if (!a) return Null();
    Reference(Schedule({&a, Tag::Array}, Kind::FloatArray, ClassId::GameData, &*a));
  }
  void Ref(const std::optional<StringIntDictionary>& d) {
    if (!d) return Null();
    Reference(Schedule({&d, Tag::Dictionary}, Kind::Dictionary, ClassId::Dictionary, &*d));
  }

  // --- objects -------------------------------------------------------------------------------------
  void WritePending(const Pending& p) {
    // Each cast must match the pointer that the scheduling call stored for that kind. The comparer
    // has no member values, so its head is the whole record.
    switch (p.kind) {
      case Kind::Record:
        return WriteRecord(p);
      case Kind::IntArray:
        return WriteInts(*static_cast<const std::vector<std::int32_t>*>(p.p), p.id);
      case Kind::FloatArray:
        return WriteFloats(*static_cast<const std::vector<float>*>(p.p), p.id);
      case Kind::RecordArray:
        return WriteRecordArray(p);
      case Kind::Dictionary:
        return WriteDictionary(*static_cast<const StringIntDictionary*>(p.p), p.id);
      case Kind::Comparer:
        return BeginObject(ClassId::Comparer, p.id);
      case Kind::PairArray:
        return WritePairs(*static_cast<const StringIntDictionary*>(p.p), p.id);
    }
  }

  void WriteInts(const std::vector<std::int32_t>& v, std::int32_t id) {
    Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    I32(id);
    I32(static_cast<std::int32_t>(v.size()));
    Byte(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
    for (std::int32_t x : v)
      I32(x);
  }
  void WriteFloats(const std::vector<float>& v, std::int32_t id) {
    Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    I32(id);
    I32(static_cast<std::int32_t>(v.size()));
    Byte(static_cast<std::uint8_t>(nrbf::PrimitiveType::Single));
    for (float x : v)
      F32(x);
  }

  // One dimension, so a single length follows the rank of 1. The caller adds the element type and
  // then the elements.
  void BeginArray(std::int32_t id, std::size_t length) {
    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    I32(id);
    Byte(nrbf::kSingleArray);
    I32(1);
    I32(static_cast<std::int32_t>(length));
  }

  template <class T>
  void WriteRecords(const Pending& p) {
    const auto& v = *static_cast<const std::vector<std::shared_ptr<T>>*>(p.p);
    BeginArray(p.id, v.size());
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    Lps(nrbf::Schema(p.cls).name);
    I32(libraryId_);
    // Nulls are counted and written as one run before the next element: {A, null, null, B} gives a
    // reference, a run of 2 and a reference. The call after the loop writes a run at the end.
    std::int32_t nulls = 0;
    for (const auto& e : v) {
      if (!e) {
        ++nulls;
        continue;
      }
      Nulls(nulls);
      nulls = 0;
      // Registered before the element is queued, so that ScopeOf finds the array when the
      // element's turn comes and its strings are shared with its neighbours.
      scopes_.TryEmplace(e.get(), &v);
      Reference(Schedule({e.get(), Tag::Record}, Kind::Record, p.cls, e.get()));
    }
    Nulls(nulls);
  }

  // These values are laid out by hand and must keep the order of the members in the Dictionary
  // schema.
  void WriteDictionary(const StringIntDictionary& d, std::int32_t id) {
    BeginObject(ClassId::Dictionary, id);
    I32(static_cast<std::int32_t>(d.Size()));  // Version: one change per entry added
    Reference(Schedule({&kComparerObject, Tag::Comparer}, Kind::Comparer, ClassId::Comparer, nullptr));
    I32(NrbfWriter::HashSizeFor(d.Size()));
    Reference(Schedule({&d, Tag::Pairs}, Kind::PairArray, ClassId::Pair, &d));
  }

  void WritePairs(const StringIntDictionary& d, std::int32_t id) {
    BeginArray(id, d.Size());
    Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    Lps(nrbf::kPairClass);
    for (const auto& [key, value] : d) {
      // Pairs are structs, so they sit inside the array instead of being queued. Each uses up a
      // number: if the next one is 20, the pair gets -20 and the following look-up takes 21.
      BeginObject(ClassId::Pair, ValueTypeId());
      String(key, &d);
      I32(value);
    }
  }

  // Writers for each record class and for an array of each, by class number.
  using PendingWriter = void (Emitter::*)(const Pending&);
  void WriteRecord(const Pending& p) {
    // The class number is the index, so the record classes must come first in ClassId, in the
    // order of SaveRecordTypes.
    static constexpr auto kWriters = []<class... Ts>(std::tuple<Ts...>*) {
      return std::array<PendingWriter, sizeof...(Ts)>{&Emitter::WriteAs<Ts>...};
    }(static_cast<SaveRecordTypes*>(nullptr));
    (this->*kWriters[static_cast<std::size_t>(p.cls)])(p);
  }
  void WriteRecordArray(const Pending& p) {
    static constexpr auto kWriters = []<class... Ts>(std::tuple<Ts...>*) {
      return std::array<PendingWriter, sizeof...(Ts)>{&Emitter::WriteRecords<Ts>...};
    }(static_cast<SaveRecordTypes*>(nullptr));
    (this->*kWriters[static_cast<std::size_t>(p.cls)])(p);
  }

  // Member `value` of a record whose strings are pooled in `scope`, written as its C++ type says.
  template <class M>
  void Put(const M& value, const void* scope) {
    // The choice is made at compile time from the member's type. The last branch takes number
    // arrays and the dictionary, where overloads of Ref do the rest.
    constexpr nrbf::Slot slot = nrbf::SlotOf<M>();
    if constexpr (slot == nrbf::Slot::Bool)
      Bool(value);
    else if constexpr (slot == nrbf::Slot::Int32)
      I32(value);
    else if constexpr (slot == nrbf::Slot::Single)
      F32(value);
    else if constexpr (slot == nrbf::Slot::String)
      String(value, scope);
    else if constexpr (slot == nrbf::Slot::Record || slot == nrbf::Slot::RecordArray)
      Ref(value, nrbf::ClassOf<nrbf::TargetOf<M>>());
    else
      Ref(value);
  }

  // True if at least one field is a string: AllFields asks whether none is, and the answer is
  // negated.
  template <class T>
  static constexpr bool HasStrings() {
    return !save::AllFields<T>([](const auto& field) {
      return nrbf::SlotOf<typename std::decay_t<decltype(field)>::Type>() != nrbf::Slot::String;
    });
  }

  template <class T>
  void WriteAs(const Pending& p) {
    const T& r = *static_cast<const T*>(p.p);
    BeginObject(nrbf::ClassOf<T>(), p.id);
    const void* scope = nullptr;
    // Classes without strings skip the scope look-up, as Put would not use the result.
    if constexpr (HasStrings<T>()) scope = ScopeOf(&r);
    save::ForEachField<T>([&](const auto& field, std::size_t) { Put(r.*field.member, scope); });
  }

  std::string* out_ = nullptr;
  // Bytes written so far; the string itself is usually longer until Run trims it.
  std::size_t length_ = 0;
  std::int32_t nextId_ = 1;
  bool hasPrev_ = false;
  Key prev_{nullptr, Tag::Record};
  std::int32_t prevId_ = 0;
  FlatMap<Key, std::int32_t, KeyHash> ids_;
  // Id of the first object written of each class, empty until there is one.
  std::array<std::optional<std::int32_t>, nrbf::kClassCount> metadata_;
  std::int32_t libraryId_ = 0;
  std::vector<Pending> queue_;
  FlatMap<const void*, const void*, std::hash<const void*>> scopes_;  // record -> the array holding it
  FlatMap<PoolKey, const std::string*, PoolHash> pool_;
};

// Trial division by odd numbers up to the square root: 25 passes 3 and fails at 5. The 64-bit type
// keeps d * d from overflowing for the int32 range searched here.
bool IsPrime(std::int64_t n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (std::int64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// The platform dictionary's bucket counts: its table of primes, then the next suitable prime.
std::int64_t GetPrime(std::int64_t min) {
  static constexpr std::int32_t kPrimes[] = {
      3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
      107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
      919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
      7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
      52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
      389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
      2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  // The first entry not below `min` wins, so 6 gives 7 and 34 gives 37.
  for (std::int32_t p : kPrimes)
    if (p >= min) return p;
  // Past the table, only odd numbers are tried, and a prime one above a multiple of 101 is passed
  // over.
  for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2)
    if (IsPrime(i) && (i - 1) % 101 != 0) return i;
  return min;
}

}  // namespace

// Replays the growth: a full table grows to the first suitable prime at or above twice its size.
// For 40 entries the size goes 3, 7, 17, 37, 89; exactly 7 entries still fit in 7.
std::int32_t NrbfWriter::HashSizeFor(std::size_t entries) {
  std::int64_t size = GetPrime(0);
  while (static_cast<std::int64_t>(entries) > size)
    size = GetPrime(2 * size);
  return static_cast<std::int32_t>(size);
}

void NrbfWriter::Write(const GameData& data, std::string& out) {
  // One emitter per thread keeps its tables' memory from one save to the next.
  thread_local Emitter emitter;
  emitter.Run(data, out);
}

std::string NrbfWriter::Write(const GameData& data) {
  std::string out;
  // Matches the minimum size Run asks for, so a small save needs a single allocation.
  out.reserve(8192);
  Write(data, out);
  return out;
}

}  // namespace game
