/*
 * Parses the bytes of a save file in the .NET binary serialization format into a GameData tree,
 * checking structure and limits on the way. NrbfReader::Read lends a Parser the thread's Tables;
 * Run reads the header and the records in stream order into them, and Build then creates the C++
 * records from the root id down. References may point forward in the stream, so ids are resolved
 * only in that second pass. Failures are thrown as ParseError or NoTreeFound and become a status
 * and a message in Read. The tables hold strings as views into the input, which must stay
 * unchanged until Read returns.
 */
#include "state/save/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "state/save/flat_map.h"
#include "state/save/nrbf_format.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::ClassId;
using nrbf::ClassSchema;
using nrbf::RecordType;
using nrbf::Slot;

// Damage at a known byte offset of the input. Read reports it as Damaged and puts the offset in
// front of `what`.
struct ParseError {
  std::size_t offset;
  std::string what;
};
// Thrown when the root object is something other than a GameData, so that Read can answer NoTree
// and not Damaged. `what` completes the sentence "the root object is ...".
struct NoTreeFound {
  std::string what;
};

constexpr std::uint8_t Code(RecordType t) {
  return static_cast<std::uint8_t>(t);
}
// What Resolve returns for a null reference; a table can never grow to this index.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Bounds the names of libraries, classes, members and types. String values have a limit of their
// own in NrbfLimits.
constexpr std::size_t kMaxNameBytes = 1024;

std::string Hex(std::size_t v) {
  // "0x", sixteen digits and the terminator of a 64-bit value take 19 bytes.
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%zx", v);
  return buf;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  // Shows at most 60 bytes and turns everything outside printable ASCII into '?', so a damaged
  // name cannot bring control characters or broken UTF-8 into a message.
  for (char c : s.substr(0, 60))
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (s.size() > 60) out += "...";
  return out + "\"";
}

std::string RecordText(std::uint8_t t) {
  // A known type reads like "MemberReference (0x9)", an unknown one just like "0x20".
  const char* name = nrbf::RecordTypeName(t);
  std::string hex = Hex(t);
  return name ? std::string(name) + " (" + hex + ")" : hex;
}

const char* BinaryTypeName(std::uint8_t t) {
  static constexpr const char* kNames[] = {"Primitive", "String",      "Object",      "SystemClass",
                                           "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};
  // kNames has an entry for each BinaryType from 0 to 7; the byte comes from the file, so it is
  // tested before it is used as an index.
  return t < 8 ? kNames[t] : "an unknown type";
}

bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t cp;
    // The high bits of the first byte tell how many continuation bytes follow (`n`), its low bits
    // start the code point: 0xC3 gives n = 1 and cp = 3.
    if ((c & 0xe0) == 0xc0) {
      n = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      n = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      n = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte, or 0xF8 and above, cannot start a character.
      return false;
    }
    // All `n` following bytes must exist. On the last byte s.size() - i is 1, so even n = 1 is one
    // too many.
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      // Each continuation byte adds six bits: after 0xC3, the byte 0xA9 gives (3 << 6) | 0x29 =
      // 0xE9.
      cp = (cp << 6) | (cc & 0x3f);
    }
    // The smallest code point that needs `n` continuation bytes. A lower one is an overlong form,
    // such as 0xC0 0x80 for 0.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Besides overlong forms, this refuses values past the last Unicode code point and the UTF-16
    // surrogates, which UTF-8 does not allow.
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += n + 1;
  }
  return true;
}

// One value of a class record's member, in stream order: a primitive's bits, or the id a reference
// or an inline string has (0 for null).
struct Value {
  // Where the value starts in the file, kept so that the second pass can point its messages at the
  // member.
  std::uint32_t offset;
  std::int32_t v;
};

// The wallet's dictionary and comparer are plain Records, told apart by class. Pairs have a kind
// of their own because they are reached by index and never by id.
enum class ObjKind : std::uint8_t { Record, Pair, String, IntArray, FloatArray, RecordArray, PairArray };

// One object of the stream as a row of fixed size. What it contains lies in another table, in the
// range from `first` to `first + count`.
struct Object {
  ObjKind kind;
  // The class of a record or pair, or the element class of their arrays. Strings and primitive
  // arrays carry GameData as a filler.
  ClassId cls;
  // Set once a field of the tree has taken the object; see UseOnce.
  bool used = false;
  std::uint32_t offset;
  std::int32_t id;
  std::uint32_t first = 0;  // into values_ (records, pairs), ints_ (primitive arrays), elems_ (arrays)
  std::uint32_t count = 0;
  // A view into the input, copied only when Str puts it in the tree.
  std::string_view text;  // strings
};

Object MakeObject(ObjKind kind, ClassId cls, std::size_t offset, std::int32_t id) {
  Object o{};
  o.kind = kind;
  o.cls = cls;
  o.offset = static_cast<std::uint32_t>(offset);
  o.id = id;
  return o;
}

// What a ClassWithId record takes over from an earlier class record. The count is kept beside the
// class because a dictionary may have been written with three members or four.
struct Meta {
  ClassId cls = ClassId::GameData;
  std::int32_t memberCount = 0;
};

// The parser's tables, kept from one read to the next on each thread so that a read of a save
// allocates little more than the tree it returns.
struct Tables {
  // Adding an object may move the others, so code that goes on adding must hold an index and not a
  // reference.
  std::vector<Object> objs;
  std::vector<Value> values;
  std::vector<std::int32_t> ints;   // primitive arrays' elements (floats as their bits)
  std::vector<std::int32_t> elems;  // record arrays' element ids (0 for null); pair arrays' pair indices
  // Object id to index in `objs`. Pairs are not entered, so no field can refer to one.
  FlatMap<std::int32_t, std::uint32_t, std::hash<std::int32_t>> byId;
  // Id of a full class record to its layout. A pair's id does go in here, since later pairs may
  // name it.
  FlatMap<std::int32_t, Meta, std::hash<std::int32_t>> metadata;
  std::vector<std::int32_t> libraries;
  // Records that a second field may hold too (the selected jet): object index -> `shared`.
  FlatMap<std::uint32_t, std::uint32_t, std::hash<std::uint32_t>> sharedSlots;
  // Type-erased so that one table serves any shared class; Make casts back to the class it stored.
  std::vector<std::shared_ptr<void>> shared;

  // clear() leaves a vector's capacity in place, which is what saves the next read its
  // allocations.
  void Clear() {
    objs.clear();
    values.clear();
    ints.clear();
    elems.clear();
    byId.Clear();
    metadata.Clear();
    libraries.clear();
    sharedSlots.Clear();
    shared.clear();
  }
};

// Two passes: the records are read in stream order into flat tables, then the tree is built from
// the root, resolving references by id. The grammar has no recursion (a record's fields refer to
// other records by id; only a wallet pair stands inside its array, and only a string inside a
// record), so nesting never goes deeper than that whatever the input.
class Parser {
 public:
  // Starts from empty tables whatever an earlier read left. The parser keeps references, so bytes,
  // limits and tables must all outlive it.
  Parser(std::string_view bytes, const NrbfLimits& limits, Tables& tables)
      : data_(bytes.data()),
        size_(bytes.size()),
        limits_(limits),
        objs_(tables.objs),
        values_(tables.values),
        ints_(tables.ints),
        elems_(tables.elems),
        byId_(tables.byId),
        metadata_(tables.metadata),
        libraries_(tables.libraries),
        sharedSlots_(tables.sharedSlots),
        shared_(tables.shared) {
    tables.Clear();
  }

  // Bytes found after the end record, and the offset where they start.
  std::size_t TrailingBytes() const { return trailing_; }
  std::size_t TrailingAt() const { return trailingAt_; }

  std::shared_ptr<GameData> Run() {
    if (size_ == 0) throw ParseError{0, "the file is empty"};
    Begin("SerializedStreamHeader");
    std::uint8_t t = U8();
    if (t != Code(RecordType::SerializedStreamHeader))
      Fail("expected the stream header (0x0), got " + RecordText(t));
    // Kept for the whole read: the record readers compare each id with it to refuse a foreign root
    // early, and Build starts from it.
    rootId_ = I32();
    I32();  // header id, unused by this format
    std::int32_t major = I32();
    std::int32_t minor = I32();
    if (major != 1 || minor != 0)
      Fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    // In the tables 0 stands for null, so it cannot name an object.
    if (rootId_ == 0) Fail("the stream names no root object");
    // Estimates that only save reallocations. They follow the size of the input and not a count
    // the file claims.
    objs_.reserve(size_ / 16 + 8);
    values_.reserve(size_ / 4 + 8);
    byId_.Reserve(size_ / 24 + 8);

    for (;;) {
      // Tested here so that a stream that stops between two records is reported as lacking its
      // end, and not as cut off inside a record.
      if (pos_ >= size_) throw ParseError{pos_, "the file ends before the end record (MessageEnd)"};
      // Fail reports this offset, so it is taken before the type byte is read.
      record_ = pos_;
      recordName_ = "record";
      t = U8();
      switch (t) {
        case Code(RecordType::BinaryLibrary):
          ReadLibrary();
          break;
        case Code(RecordType::ClassWithMembersAndTypes):
        case Code(RecordType::SystemClassWithMembersAndTypes):
        case Code(RecordType::ClassWithId):
          ReadClass(t, false);
          break;
        case Code(RecordType::BinaryArray):
          ReadBinaryArray();
          break;
        case Code(RecordType::ArraySinglePrimitive):
          ReadPrimitiveArray();
          break;
        case Code(RecordType::MessageEnd):
          // The standard reader stops at the end record and ignores what follows; so do we, saying so.
          if (pos_ != size_) {
            trailing_ = size_ - pos_;
            trailingAt_ = pos_;
          }
          // All objects are in the tables by now, so references to later records can be resolved.
          return Build();
        default:
          // Takes in a string at the top level too: strings are accepted only inline, where a
          // record's member holds them.
          Unexpected(t);
      }
    }
  }

 private:
  // --- bytes ---------------------------------------------------------------------------------------
  void Begin(const char* name) { recordName_ = name; }
  // Points at the start of the current record. Checks that know a closer position throw a
  // ParseError with their own offset.
  [[noreturn]] void Fail(std::string what) const { throw ParseError{record_, std::move(what)}; }
  [[noreturn]] void Truncated() const {
    Fail(std::string("the file ends inside this ") + recordName_ + " record");
  }
  // Cannot wrap below zero: pos_ moves forward only after a check that the bytes are there.
  std::size_t Remaining() const { return size_ - pos_; }
  std::uint8_t U8() {
    if (pos_ >= size_) Truncated();
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  std::int32_t I32() {
    if (Remaining() < 4) Truncated();
    std::uint32_t v = 0;
    // Little-endian, built from the last byte down so that the machine's own byte order does not
    // matter: 01 02 00 00 gives 0x201.
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<std::uint8_t>(data_[pos_ + static_cast<std::size_t>(i)]);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  // Reads without moving on and without a length check: the caller must have seen Remaining() >=
  // 4.
  std::int32_t PeekI32() const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<std::uint8_t>(data_[pos_ + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
  }
  // Reads a string behind a length of seven bits per byte, lowest group first, the top bit set
  // while more follow: AC 02 is 0x2C + (2 << 7) = 300. The result is a view into the input.
  std::string_view Lps(std::size_t max, const char* what) {
    // Five groups make up to 35 bits, so the sum needs more than 32 bits until its range is
    // checked.
    std::uint64_t len = 0;
    for (int i = 0;; ++i) {
      // A length takes at most five bytes; a fifth byte that still announces another fails here,
      // before a sixth is read.
      if (i == 5) Fail(std::string("the length of ") + what + " is not a valid length");
      std::uint8_t b = U8();
      len |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (len > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      Fail(std::string("the length of ") + what + " is not a valid length");
    if (len > max)
      Fail(std::string(what) + " is " + std::to_string(len) + " bytes long, more than the " +
           std::to_string(max) + " allowed");
    // Compares with what is left and does not add to pos_, so the test cannot overflow. Only after
    // it may the view be made.
    if (len > Remaining())
      Fail(std::string(what) + " of " + std::to_string(len) + " bytes runs past the end of the file");
    std::string_view s(data_ + pos_, static_cast<std::size_t>(len));
    pos_ += static_cast<std::size_t>(len);
    return s;
  }

  [[noreturn]] void Unexpected(std::uint8_t t) {
    const char* name = nrbf::RecordTypeName(t);
    if (!name) Fail("expected a record type, got " + Hex(t));
    // A stream whose root is something the save tree never holds is another program's file.
    bool definesObject = t == Code(RecordType::SystemClassWithMembers) ||
                         t == Code(RecordType::ClassWithMembers) ||
                         t == Code(RecordType::BinaryObjectString) ||
                         t == Code(RecordType::ArraySingleObject) || t == Code(RecordType::ArraySingleString);
    // In these record types the object's id comes right after the type byte, so it can be compared
    // with the root before the type is refused. With fewer than four bytes left the plain message
    // below has to do.
    if (definesObject && Remaining() >= 4 && PeekI32() == rootId_)
      throw NoTreeFound{std::string("a ") + name};
    Fail(RecordText(t) +
         " records are not used by save files (expected a class, an array or the end record)");
  }

  // --- tables --------------------------------------------------------------------------------------
  std::size_t AddObject(const Object& o, bool registered) {
    // Comes before anything is stored, so the tables never hold more than the limit.
    if (objs_.size() >= limits_.maxObjects)
      throw ParseError{o.offset, "more than " + std::to_string(limits_.maxObjects) + " objects"};
    // Pairs come in unregistered: their id is neither checked nor entered, because only the pair
    // array leads to them.
    if (registered) {
      if (o.id == 0) throw ParseError{o.offset, "an object with id 0"};
      // Stores the index the object is about to get, which holds because the push_back follows
      // directly.
      if (!byId_.TryEmplace(o.id, static_cast<std::uint32_t>(objs_.size())).second)
        throw ParseError{o.offset, "id " + std::to_string(o.id) + " is defined twice"};
    }
    objs_.push_back(o);
    return objs_.size() - 1;
  }

  void RequireLibrary(std::int32_t id) const {
    if (std::find(libraries_.begin(), libraries_.end(), id) == libraries_.end())
      Fail("library id " + std::to_string(id) + " is not defined before this record");
  }

  // Has to run on an array's length before its elements are stored; it also adds the length to the
  // total for the whole file.
  void CheckLength(std::int32_t len) {
    if (len < 0) Fail("an array of negative length " + std::to_string(len));
    auto n = static_cast<std::size_t>(len);
    if (n > limits_.maxArrayLength)
      Fail("an array of " + std::to_string(n) + " elements, more than the " +
           std::to_string(limits_.maxArrayLength) + " allowed");
    // The file's size does not bound this sum: a null run of five bytes can stand for millions of
    // elements, so the arrays together have their own limit.
    totalElements_ += n;
    if (totalElements_ > limits_.maxTotalArrayElements)
      Fail("the arrays hold more than " + std::to_string(limits_.maxTotalArrayElements) +
           " elements together");
  }

  // --- records -------------------------------------------------------------------------------------
  void ReadLibrary() {
    Begin("BinaryLibrary");
    std::int32_t id = I32();
    // Read only to get past it; a library is known by its id alone, and its name is not compared.
    Lps(kMaxNameBytes, "the library name");
    if (libraries_.size() >= limits_.maxLibraries)
      Fail("more than " + std::to_string(limits_.maxLibraries) + " libraries");
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end())
      Fail("library id " + std::to_string(id) + " is defined twice");
    libraries_.push_back(id);
  }

  std::string MemberText(const ClassSchema& s, std::size_t i) const {
    return std::string(s.shortName) + "." + std::string(s.members[i].name);
  }

  // Checks a class record's layout against the schema in the three runs the format has: all names,
  // then a type byte per member, then the additional type data. Returns the member count, which
  // tells ReadClass whether a dictionary left out its pairs.
  std::int32_t ReadMembersInfo(const ClassSchema& s) {
    std::int32_t n = I32();
    auto expected = static_cast<std::int32_t>(s.members.size());
    // A platform dictionary with no entries leaves out its pairs.
    bool fits = n == expected || (s.id == ClassId::Dictionary && n == expected - 1);
    if (!fits)
      Fail("class " + std::string(s.shortName) + " has " + std::to_string(n) + " members, expected " +
           std::to_string(expected));
    auto count = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < count; ++i) {
      std::string_view name = Lps(kMaxNameBytes, "a member name");
      if (name != s.members[i].name)
        Fail("class " + std::string(s.shortName) + ": member " + std::to_string(i) + " is " + Quote(name) +
             ", expected " + Quote(s.members[i].name));
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t bt = U8();
      auto want = static_cast<std::uint8_t>(nrbf::WireTypeOf(s.members[i]).type);
      if (bt != want)
        Fail(MemberText(s, i) + " has binary type " + BinaryTypeName(bt) + ", expected " +
             BinaryTypeName(want));
    }
    for (std::size_t i = 0; i < count; ++i) {
      nrbf::WireType w = nrbf::WireTypeOf(s.members[i]);
      // Only some types have additional data: a primitive or a primitive array has a type byte, a
      // class its name, followed by a library id unless it is a platform class. For a string
      // nothing may be read here, or the rest of the record would shift.
      switch (w.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
          std::uint8_t p = U8();
          if (p != static_cast<std::uint8_t>(w.primitive))
            Fail(MemberText(s, i) + " has primitive type " + std::to_string(p) + ", expected " +
                 std::to_string(static_cast<int>(w.primitive)));
          break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
          std::string_view name = Lps(kMaxNameBytes, "a type name");
          if (name != w.className)
            Fail(MemberText(s, i) + " is of type " + Quote(name) + ", expected " + Quote(w.className));
          if (w.type == BinaryType::Class) RequireLibrary(I32());
          break;
        }
        default:
          break;
      }
    }
    return n;
  }

  // Whether the id exists is left to Resolve, as the object may come later in the stream.
  std::int32_t RefId(std::size_t at) {
    std::int32_t id = I32();
    // Stored as it is, a reference to 0 would pass for a null.
    if (id == 0) throw ParseError{at, "a MemberReference to id 0"};
    return id;
  }

  // Enters the string as an object of its own, so that later members can refer to it by id. Its
  // UTF-8 is checked once here and not at each use.
  std::int32_t ReadInlineString(std::size_t at) {
    std::int32_t id = I32();
    std::string_view text = Lps(limits_.maxStringBytes, "a string");
    if (!ValidUtf8(text)) throw ParseError{at, "string id " + std::to_string(id) + " is not valid UTF-8"};
    Object o = MakeObject(ObjKind::String, ClassId::GameData, at, id);
    o.text = text;
    AddObject(o, true);
    return id;
  }

  // Reads member `i` into `out`.
  void ReadValue(const ClassSchema& s, std::size_t i, Value& out) {
    // `out` lies in values_. An inline string adds only to objs_, so the reference holds while the
    // member is read.
    auto at = static_cast<std::uint32_t>(pos_);
    switch (s.members[i].slot) {
      case Slot::Bool: {
        std::uint8_t b = U8();
        if (b > 1) throw ParseError{at, MemberText(s, i) + " is " + Hex(b) + ", expected a Boolean (0 or 1)"};
        out = {at, b};
        return;
      }
      case Slot::Int32:
      case Slot::Single:
        // Both take four bytes; a Single stays as raw bits until Float() converts it.
        out = {at, I32()};
        return;
      case Slot::String: {
        std::uint8_t t = U8();
        if (t == Code(RecordType::BinaryObjectString))
          out = {at, ReadInlineString(at)};
        else if (t == Code(RecordType::MemberReference))
          out = {at, RefId(at)};
        else if (t == Code(RecordType::ObjectNull))
          out = {at, 0};
        else
          throw ParseError{at, MemberText(s, i) +
                                   ": expected a string (BinaryObjectString, MemberReference or " +
                                   "ObjectNull), got " + RecordText(t)};
        return;
      }
      // Records, arrays and the wallet's parts are stored as ids only. Kind and class of the
      // target are checked by Resolve in the second pass.
      default: {
        std::uint8_t t = U8();
        if (t == Code(RecordType::MemberReference))
          out = {at, RefId(at)};
        else if (t == Code(RecordType::ObjectNull))
          out = {at, 0};
        else
          throw ParseError{
              at, MemberText(s, i) + ": expected MemberReference or ObjectNull, got " + RecordText(t)};
        return;
      }
    }
  }

  // A class record: at the top level a record of the tree, inside the wallet's pair array a pair.
  std::size_t ReadClass(std::uint8_t t, bool inPairArray) {
    // Callers pass only the class record types, so the name is not null.
    Begin(nrbf::RecordTypeName(t));
    std::int32_t id = I32();
    const ClassSchema* s = nullptr;
    std::int32_t memberCount = 0;
    if (t == Code(RecordType::ClassWithId)) {
      // The short form carries no layout: it names the id of an earlier class record, and class
      // and member count come from there.
      std::int32_t meta = I32();
      const Meta* known = metadata_.Find(meta);
      if (!known)
        Fail("ClassWithId names metadata id " + std::to_string(meta) + ", which no earlier class record has");
      s = &nrbf::Schema(known->cls);
      memberCount = known->memberCount;
      if (!inPairArray && id == rootId_ && s->id != ClassId::GameData)
        throw NoTreeFound{"a " + std::string(s->shortName)};
    } else {
      std::string_view name = Lps(kMaxNameBytes, "the class name");
      s = nrbf::FindClass(name);
      // The root test comes before the unknown class error: a foreign root means that this is no
      // save at all, an unknown class elsewhere means damage.
      if (!inPairArray && id == rootId_ && (!s || s->id != ClassId::GameData))
        throw NoTreeFound{"a " + (s ? std::string(s->shortName) : Quote(name))};
      if (!s) Fail("unknown class " + Quote(name));
      bool system = t == Code(RecordType::SystemClassWithMembersAndTypes);
      // The two forms differ in whether a library id follows the member list, so a class written
      // in the wrong one cannot be accepted.
      if (system != s->system)
        Fail("class " + std::string(s->shortName) + " must be written as " +
             (s->system ? "SystemClassWithMembersAndTypes" : "ClassWithMembersAndTypes"));
      memberCount = ReadMembersInfo(*s);
      if (!system) RequireLibrary(I32());
      // Covers pairs as well, whose ids AddObject does not check: two full class records with the
      // same id fail here.
      if (!metadata_.TryEmplace(id, Meta{s->id, memberCount}).second)
        Fail("id " + std::to_string(id) + " is defined twice");
    }
    // Together with the next check this makes every entry of a pair array a KeyValuePair with two
    // members, which Dict relies on without testing again.
    if (inPairArray && s->id != ClassId::Pair)
      Fail("expected a KeyValuePair in the wallet's pair array, got a " + std::string(s->shortName));
    if (!inPairArray && s->id == ClassId::Pair) Fail("a KeyValuePair outside the wallet's pair array");

    Object o = MakeObject(inPairArray ? ObjKind::Pair : ObjKind::Record, s->id, record_, id);
    o.first = static_cast<std::uint32_t>(values_.size());
    o.count = static_cast<std::uint32_t>(memberCount);
    std::size_t index = AddObject(o, !inPairArray);
    std::size_t base = values_.size();
    // Makes room for all members at once, before ReadValue gets references into values_; growing
    // it in between could move them.
    values_.resize(base + static_cast<std::size_t>(memberCount));
    for (std::size_t i = 0; i < static_cast<std::size_t>(memberCount); ++i)
      ReadValue(*s, i, values_[base + i]);
    // Used for pairs, whose index goes into elems_; Run has no need of it.
    return index;
  }

  void ReadPrimitiveArray() {
    Begin("ArraySinglePrimitive");
    std::int32_t id = I32();
    if (id == rootId_) throw NoTreeFound{"an array"};
    std::int32_t len = I32();
    std::uint8_t prim = U8();
    // Int32 and Single elements have the same size and share ints_, so the object's kind alone
    // tells how to read them back.
    bool isInt = prim == static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32);
    if (!isInt && prim != static_cast<std::uint8_t>(nrbf::PrimitiveType::Single))
      Fail("arrays of primitive type " + std::to_string(prim) +
           " are not used by save files (expected Int32 or Single)");
    CheckLength(len);
    auto n = static_cast<std::size_t>(len);
    // Tested before any element is stored, so a length that the file cannot fill costs nothing.
    if (n * 4 > Remaining())
      Fail("an array of " + std::to_string(n) + " values needs " + std::to_string(n * 4) +
           " bytes, but only " + std::to_string(Remaining()) + " remain");
    Object o = MakeObject(isInt ? ObjKind::IntArray : ObjKind::FloatArray, ClassId::GameData, record_, id);
    o.first = static_cast<std::uint32_t>(ints_.size());
    o.count = static_cast<std::uint32_t>(n);
    AddObject(o, true);
    for (std::size_t i = 0; i < n; ++i)
      ints_.push_back(I32());
  }

  void ReadBinaryArray() {
    Begin("BinaryArray");
    std::int32_t id = I32();
    if (id == rootId_) throw NoTreeFound{"an array"};
    std::uint8_t shape = U8();
    if (shape != nrbf::kSingleArray)
      Fail("array shape " + std::to_string(shape) +
           " is not used by save files (expected a single-dimension array)");
    std::int32_t rank = I32();
    // With one dimension exactly one length follows, and this shape has no lower bounds to read.
    if (rank != 1) Fail("an array of rank " + std::to_string(rank) + ", expected 1");
    std::int32_t len = I32();
    CheckLength(len);
    auto n = static_cast<std::size_t>(len);
    std::uint8_t itemType = U8();
    if (itemType == static_cast<std::uint8_t>(BinaryType::Class)) {
      std::string_view name = Lps(kMaxNameBytes, "the element type");
      RequireLibrary(I32());
      const ClassSchema* s = nrbf::FindClass(name);
      if (!s || !s->inArrays) Fail("arrays of " + Quote(name) + " are not used by save files");
      Object o = MakeObject(ObjKind::RecordArray, s->id, record_, id);
      o.first = static_cast<std::uint32_t>(elems_.size());
      o.count = static_cast<std::uint32_t>(n);
      AddObject(o, true);
      // The loop header does not advance `i`, because an element record may fill one place or, as
      // a run of nulls, several.
      for (std::size_t i = 0; i < n;) {
        std::size_t at = pos_;
        std::uint8_t t = U8();
        if (t == Code(RecordType::MemberReference)) {
          elems_.push_back(RefId(at));
          ++i;
        } else if (t == Code(RecordType::ObjectNull)) {
          elems_.push_back(0);
          ++i;
        } else if (t == Code(RecordType::ObjectNullMultiple256) ||
                   t == Code(RecordType::ObjectNullMultiple)) {
          // The two forms differ only in their count: one unsigned byte, or a signed Int32 that
          // can be negative.
          std::int64_t run = t == Code(RecordType::ObjectNullMultiple256) ? U8() : I32();
          // A run of 0 would leave `i` where it is, and one that is too long would overfill the
          // array: at element 3 of 5 at most 2 nulls fit.
          if (run < 1 || static_cast<std::uint64_t>(run) > n - i)
            throw ParseError{at, "a run of " + std::to_string(run) + " nulls at element " +
                                     std::to_string(i) + " does not fit the array of " + std::to_string(n)};
          elems_.insert(elems_.end(), static_cast<std::size_t>(run), 0);
          i += static_cast<std::size_t>(run);
        } else {
          throw ParseError{at, "element " + std::to_string(i) + " of a " + std::string(s->name) +
                                   " array: expected MemberReference or ObjectNull, got " + RecordText(t)};
        }
      }
    } else if (itemType == static_cast<std::uint8_t>(BinaryType::SystemClass)) {
      std::string_view name = Lps(kMaxNameBytes, "the element type");
      if (name != nrbf::kPairClass) Fail("arrays of " + Quote(name) + " are not used by save files");
      if (n > limits_.maxDictionaryEntries)
        Fail("the wallet has " + std::to_string(n) + " entries, more than the " +
             std::to_string(limits_.maxDictionaryEntries) + " allowed");
      // Every pair takes at least one byte, so a larger count cannot be true.
      if (n > Remaining())
        Fail("an array of " + std::to_string(n) + " pairs cannot fit in the " + std::to_string(Remaining()) +
             " bytes that remain");
      // Entered before its pairs, so that it has its index; `first` and `count` are filled in once
      // the pairs are read.
      std::size_t index = AddObject(MakeObject(ObjKind::PairArray, ClassId::Pair, record_, id), true);
      auto first = static_cast<std::uint32_t>(elems_.size());
      std::size_t arrayRecord = record_;
      for (std::size_t i = 0; i < n; ++i) {
        // Messages from ReadClass and Fail use record_, so it follows each pair and is set back to
        // the array afterwards.
        record_ = pos_;
        std::uint8_t t = U8();
        if (t != Code(RecordType::SystemClassWithMembersAndTypes) && t != Code(RecordType::ClassWithId))
          Fail("element " + std::to_string(i) +
               " of the wallet's pair array: expected a KeyValuePair record, got " + RecordText(t));
        // Stores the pair's index and not its id, since byId_ does not know pairs. Reading a pair
        // adds nothing to elems_, so the array's entries stay next to each other.
        elems_.push_back(static_cast<std::int32_t>(ReadClass(t, true)));
      }
      record_ = arrayRecord;
      // Goes through the index again because adding the pairs may have moved objs_.
      objs_[index].first = first;
      objs_[index].count = static_cast<std::uint32_t>(n);
    } else {
      Fail(std::string("arrays of ") + BinaryTypeName(itemType) + " elements are not used by save files");
    }
  }

  // --- the tree --------------------------------------------------------------------------------------
  static std::string Describe(ObjKind kind, ClassId cls) {
    switch (kind) {
      case ObjKind::Record:
      case ObjKind::Pair:
        return "a " + std::string(nrbf::Schema(cls).shortName);
      case ObjKind::String:
        return "a string";
      case ObjKind::IntArray:
        return "an Int32 array";
      case ObjKind::FloatArray:
        return "a Single array";
      case ObjKind::RecordArray:
        return "a " + std::string(nrbf::Schema(cls).name) + " array";
      case ObjKind::PairArray:
        return "a KeyValuePair array";
    }
    return "an object";
  }

  // The object a member refers to, checked to be of the kind and class the member holds; kNone for null.
  std::size_t Resolve(const Object& owner, std::size_t i, ObjKind kind, ClassId cls) const {
    const ClassSchema& s = nrbf::Schema(owner.cls);
    // `i` must be below owner.count, or the value would belong to the next object.
    const Value& v = values_[owner.first + i];
    if (v.v == 0) return kNone;
    const std::uint32_t* index = byId_.Find(v.v);
    if (!index)
      throw ParseError{v.offset, MemberText(s, i) + " refers to id " + std::to_string(v.v) +
                                     ", which the file never defines"};
    const Object& o = objs_[*index];
    // Strings and primitive arrays carry a filler class, and a pair array can have only one, so
    // comparing the kind is enough for them.
    bool classMatters = kind == ObjKind::Record || kind == ObjKind::RecordArray;
    if (o.kind != kind || (classMatters && o.cls != cls))
      throw ParseError{v.offset, MemberText(s, i) + " refers to id " + std::to_string(v.v) + ", " +
                                     Describe(o.kind, o.cls) + ", expected " + Describe(kind, cls)};
    return *index;
  }

  // Marks an object as taken by a field, so that one object of the file cannot silently become two
  // copies in the tree. Strings are exempt: Str copies them, and several members may refer to the
  // same one.
  void UseOnce(std::size_t index, std::size_t at) {
    Object& o = objs_[index];
    if (o.used)
      throw ParseError{at, "id " + std::to_string(o.id) +
                               " is held by two fields (only the selected jet may share a record)"};
    o.used = true;
  }

  std::int32_t Int(const Object& o, std::size_t i) const { return values_[o.first + i].v; }
  float Float(const Object& o, std::size_t i) const { return std::bit_cast<float>(Int(o, i)); }
  bool Bool(const Object& o, std::size_t i) const { return Int(o, i) != 0; }

  NullableString Str(const Object& o, std::size_t i) {
    std::size_t index = Resolve(o, i, ObjKind::String, ClassId::GameData);
    if (index == kNone) return std::nullopt;
    std::string_view text = objs_[index].text;
    // Counted per use and not per string: 1000 bytes that 50 members refer to add 50000, though
    // they stand in the file once.
    treeStringBytes_ += text.size();
    if (treeStringBytes_ > limits_.maxTreeStringBytes)
      throw ParseError{values_[o.first + i].offset,
                       "the tree's strings exceed " + std::to_string(limits_.maxTreeStringBytes) + " bytes"};
    return std::string(text);
  }

  // Into `out`, reusing the storage a record's constructor gave it.
  void Ints(const Object& o, std::size_t i, IntArray& out) {
    std::size_t index = Resolve(o, i, ObjKind::IntArray, ClassId::GameData);
    if (index == kNone) {
      // A null in the file wins over an array that the record's constructor made.
      out.reset();
      return;
    }
    UseOnce(index, values_[o.first + i].offset);
    const Object& a = objs_[index];
    if (!out) out.emplace();
    // assign replaces length and contents, so nothing of the constructor's default is left, even
    // when the file's array is shorter.
    out->assign(ints_.begin() + a.first, ints_.begin() + a.first + a.count);
  }

  FloatArray Floats(const Object& o, std::size_t i) {
    std::size_t index = Resolve(o, i, ObjKind::FloatArray, ClassId::GameData);
    if (index == kNone) return std::nullopt;
    UseOnce(index, values_[o.first + i].offset);
    const Object& a = objs_[index];
    std::vector<float> out;
    out.reserve(a.count);
    for (std::size_t k = 0; k < a.count; ++k)
      out.push_back(std::bit_cast<float>(ints_[a.first + k]));
    return out;
  }

  // A record that a shared field may hold (a jet: from `jets` and as the selected jet) is one record
  // however often it is reached; every other record is reached once.
  template <class T>
  std::shared_ptr<T> Make(std::size_t index) {
    // Settled at compile time: a class that no field may share skips the lookup.
    if constexpr (nrbf::kMayBeShared<T>) {
      // A new object gets the next position in shared_, say 2 when it holds two records; for a
      // known one `slot` leads to the position it already has.
      auto [slot, inserted] = sharedSlots_.TryEmplace(static_cast<std::uint32_t>(index),
                                                      static_cast<std::uint32_t>(shared_.size()));
      // The cast is right because Resolve and Recs check the class first, so an index is asked for
      // with the same T each time.
      if (!inserted) return std::static_pointer_cast<T>(shared_[*slot]);
      auto p = std::make_shared<T>();
      // Stored before Fill, so that the position taken above stays true even if filling the record
      // adds other shared ones.
      shared_.push_back(p);
      Fill(*p, objs_[index]);
      return p;
    } else {
      auto p = std::make_shared<T>();
      Fill(*p, objs_[index]);
      return p;
    }
  }

  template <class T>
  std::shared_ptr<T> Rec(const Object& o, std::size_t i, bool mayShare) {
    std::size_t index = Resolve(o, i, ObjKind::Record, nrbf::ClassOf<T>());
    if (index == kNone) return nullptr;
    // A field that may share leaves the record unmarked, so it does not matter which comes first,
    // the selected jet or the `jets` array.
    if (!mayShare) UseOnce(index, values_[o.first + i].offset);
    return Make<T>(index);
  }

  template <class T>
  RecordArray<T> Recs(const Object& o, std::size_t i) {
    constexpr ClassId cls = nrbf::ClassOf<T>();
    std::size_t index = Resolve(o, i, ObjKind::RecordArray, cls);
    if (index == kNone) return std::nullopt;
    UseOnce(index, values_[o.first + i].offset);
    const Object& a = objs_[index];
    std::vector<std::shared_ptr<T>> out;
    out.reserve(a.count);
    for (std::size_t k = 0; k < a.count; ++k) {
      std::int32_t id = elems_[a.first + k];
      // A null keeps its place, so that the indices of the elements after it do not shift.
      if (id == 0) {
        out.push_back(nullptr);
        continue;
      }
      // Called only when a check fails, so good elements cost no string building.
      auto element = [&] {
        return "element " + std::to_string(k) + " of the " + std::string(nrbf::Schema(cls).name) +
               " array id " + std::to_string(a.id) + " refers to id " + std::to_string(id);
      };
      const std::uint32_t* found = byId_.Find(id);
      // The table keeps no offset for single elements, so messages point at the array's record.
      if (!found) throw ParseError{a.offset, element() + ", which the file never defines"};
      const Object& e = objs_[*found];
      if (e.kind != ObjKind::Record || e.cls != cls)
        throw ParseError{a.offset, element() + ", " + Describe(e.kind, e.cls) + ", expected " +
                                       Describe(ObjKind::Record, cls)};
      // Done for jets too: the same jet twice in an array is an error, while the selected jet
      // comes in through Rec and may repeat one.
      UseOnce(*found, a.offset);
      out.push_back(Make<T>(*found));
    }
    return out;
  }

  std::optional<StringIntDictionary> Dict(const Object& o, std::size_t i) {
    std::size_t index = Resolve(o, i, ObjKind::Record, ClassId::Dictionary);
    if (index == kNone) return std::nullopt;
    UseOnce(index, values_[o.first + i].offset);
    const Object& d = objs_[index];
    // The comparer has no members and nothing of it goes into the tree, so its presence is enough.
    // The positions 1 to 3 used here are those of kDictionary.
    if (Resolve(d, 1, ObjKind::Record, ClassId::Comparer) == kNone)
      throw ParseError{values_[d.first + 1].offset, "the wallet has no comparer"};
    // Checked for its sign and against missing pairs, but not used to size anything.
    std::int32_t hashSize = Int(d, 2);
    if (hashSize < 0)
      throw ParseError{values_[d.first + 2].offset,
                       "the wallet's HashSize is negative (" + std::to_string(hashSize) + ")"};
    StringIntDictionary out;
    // The form without pairs. Reading member 3 here would run past the object's own values.
    if (d.count == 3) {
      if (hashSize != 0)
        throw ParseError{d.offset,
                         "the wallet has HashSize " + std::to_string(hashSize) + " but no KeyValuePairs"};
      return out;
    }
    // A HashSize of 0 with pairs present would make the platform drop the pairs; they are kept here.
    std::size_t pairs = Resolve(d, 3, ObjKind::PairArray, ClassId::Pair);
    if (pairs == kNone) throw ParseError{values_[d.first + 3].offset, "the wallet's KeyValuePairs is null"};
    UseOnce(pairs, values_[d.first + 3].offset);
    const Object& a = objs_[pairs];
    for (std::size_t k = 0; k < a.count; ++k) {
      // Needs no lookup or kind check: ReadBinaryArray stored the index of a pair it had just
      // read.
      const Object& pair = objs_[static_cast<std::size_t>(elems_[a.first + k])];
      NullableString key = Str(pair, 0);
      if (!key) throw ParseError{pair.offset, "wallet pair " + std::to_string(k) + " has a null key"};
      if (!out.Add(*key, Int(pair, 1)))
        throw ParseError{pair.offset, "the wallet holds the key " + Quote(*key) + " twice"};
    }
    return out;
  }

  // Member `i` of `o` into `out`, read as the member's C++ type says.
  template <class M>
  void Get(const Object& o, std::size_t i, M& out, bool mayShare) {
    // The same mapping made the schema, so the C++ type and the values read for member `i` agree.
    // The last else is the record array.
    constexpr Slot slot = nrbf::SlotOf<M>();
    if constexpr (slot == Slot::Bool)
      out = Bool(o, i);
    else if constexpr (slot == Slot::Int32)
      out = Int(o, i);
    else if constexpr (slot == Slot::Single)
      out = Float(o, i);
    else if constexpr (slot == Slot::String)
      out = Str(o, i);
    else if constexpr (slot == Slot::IntArray)
      Ints(o, i, out);
    else if constexpr (slot == Slot::FloatArray)
      out = Floats(o, i);
    else if constexpr (slot == Slot::Dictionary)
      out = Dict(o, i);
    else if constexpr (slot == Slot::Record)
      out = Rec<nrbf::TargetOf<M>>(o, i, mayShare);
    else
      out = Recs<nrbf::TargetOf<M>>(o, i);
  }

  template <class T>
  void Fill(T& r, const Object& o) {
    // The field's number is also its position in the file's record, because ReadMembersInfo
    // insisted on these names, in this order and without gaps.
    save::ForEachField<T>(
        [&](const auto& field, std::size_t i) { Get(o, i, r.*field.member, field.mayShare); });
  }

  std::shared_ptr<GameData> Build() {
    const std::uint32_t* index = byId_.Find(rootId_);
    if (!index) throw ParseError{0, "the root object (id " + std::to_string(rootId_) + ") is never defined"};
    // This pass adds no objects, so references into objs_ stay valid from here on.
    const Object& root = objs_[*index];
    // The record readers refuse a foreign root as they meet it. A root id that belongs to an
    // inline string gets past them and is caught here.
    if (root.kind != ObjKind::Record || root.cls != ClassId::GameData)
      throw NoTreeFound{Describe(root.kind, root.cls)};
    return Make<GameData>(*index);
  }

  const char* data_;
  std::size_t size_;
  // The next byte to read, never beyond size_.
  std::size_t pos_ = 0;
  // Start of the record being read, or of the current pair inside a wallet array.
  std::size_t record_ = 0;
  // Names the record in the message for a file that ends too early.
  const char* recordName_ = "record";
  const NrbfLimits& limits_;
  std::int32_t rootId_ = 0;
  std::vector<Object>& objs_;
  std::vector<Value>& values_;
  std::vector<std::int32_t>& ints_;
  std::vector<std::int32_t>& elems_;
  FlatMap<std::int32_t, std::uint32_t, std::hash<std::int32_t>>& byId_;
  FlatMap<std::int32_t, Meta, std::hash<std::int32_t>>& metadata_;
  std::vector<std::int32_t>& libraries_;
  FlatMap<std::uint32_t, std::uint32_t, std::hash<std::uint32_t>>& sharedSlots_;
  std::vector<std::shared_ptr<void>>& shared_;
  // Elements of all arrays read so far, nulls included.
  std::size_t totalElements_ = 0;
  // Bytes copied into the tree so far, which can exceed the size of the file.
  std::size_t treeStringBytes_ = 0;
  std::size_t trailing_ = 0, trailingAt_ = 0;  // bytes after the end record, and where they start
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::string_view bytes, const NrbfLimits& limits) {
  NrbfReadResult r;
  try {
    // Each thread has its own set, so reads on different threads share nothing.
    thread_local Tables tables;
    struct Release {
      // Runs when Run throws as well, so a failed read leaves nothing behind either.
      Tables& t;
      ~Release() { t.Clear(); }  // the tables must not keep records of the tree alive
    } release{tables};
    Parser parser(bytes, limits, tables);
    r.data = parser.Run();
    r.status = NrbfStatus::Ok;
    // Extra bytes do not fail the read: the status stays Ok, the tree is returned and only the
    // warning tells of them.
    if (parser.TrailingBytes() > 0)
      r.warning = "at " + Hex(parser.TrailingAt()) + ": " + std::to_string(parser.TrailingBytes()) +
                  " bytes follow the end record";
  } catch (const ParseError& e) {
    r.status = NrbfStatus::Damaged;
    r.offset = e.offset;
    r.error = "at " + Hex(e.offset) + ": " + e.what;
  } catch (const NoTreeFound& e) {
    r.status = NrbfStatus::NoTree;
    r.error = "the root object is " + e.what + ", not a GameData";
  } catch (const std::bad_alloc&) {
    // Running out of memory is turned into a failed read like any other, so this exception from
    // the parser does not reach the caller.
    r.status = NrbfStatus::Damaged;
    r.error = "out of memory while reading";
  }
  return r;
}

}  // namespace game
