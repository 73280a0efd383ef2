/*
 * Turns a SkeletonData into a flat run of bytes and back, and keeps such runs in one pack file
 * under a checked directory. Writer and Reader are mirror images with no field tags between them,
 * so Encode and Decode, PutKeys and GetKeys, and Write and Load must handle the same fields in the
 * same order and widths. On the way out, Write parses the JSON, encodes it and lays out the file.
 * On the way in, the first use of a pack runs Load, Find compares sizes and hashes, and Decode
 * rebuilds the rig through its Add calls. Read errors gather in the Reader's bad flag, and a
 * refused entry sends ReadFileInto back to the JSON.
 */
#include "platform/engine/rig_pack.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <type_traits>

#include "platform/engine/skeleton_json.h"
#include "platform/engine/whole_file.h"

namespace Engine {
namespace {

// Load compares these bytes before it trusts the count that follows, so a change to the layout
// needs a new value here for older packs to be turned away.
constexpr std::string_view kMagic = "SPLRIGS1";

class Writer {
 public:
  // The argument's type decides how many bytes go out. That is why callers cast sizes, indices and
  // enums to a fixed width instead of passing them as they are.
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
  }
  void Text(std::string_view text) {
    Put(static_cast<std::uint32_t>(text.size()));
    bytes.append(text);
  }
  void Point(Vec2 v) {
    Put(v.x);
    Put(v.y);
  }
  void Tint(Color c) {
    Put(c.r);
    Put(c.g);
    Put(c.b);
    Put(c.a);
  }
  std::string bytes;
};

// Reads what Writer wrote; past the end, or at a value out of its range, it turns bad and gives
// zeros from then on.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // The position moves only after a successful read, so it never passes the end and the
  // subtraction cannot wrap. Once bad, nothing more is consumed, which lets callers read a whole
  // record and check bad() once afterwards.
  template <class T>
  T Get() {
    T value{};
    if (bad_ || bytes_.size() - at_ < sizeof(T)) {
      bad_ = true;
      return value;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    // As in the JSON, every number is finite.
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(value)) bad_ = true;
    return value;
  }
  std::string Text() {
    const std::uint32_t size = Get<std::uint32_t>();
    if (bad_ || bytes_.size() - at_ < size) {
      bad_ = true;
      return {};
    }
    std::string text(bytes_.substr(at_, size));
    at_ += size;
    return text;
  }
  Vec2 Point() {
    const float x = Get<float>();
    return {x, Get<float>()};
  }
  Color Tint() {
    const float r = Get<float>(), g = Get<float>(), b = Get<float>();
    return {r, g, b, Get<float>()};
  }
  // A count of elements of at least `each` bytes, within `most`.
  std::size_t Count(std::size_t most, std::size_t each) {
    // The test comes before the caller allocates. With 100 bytes left and 12 bytes an element, 8
    // elements (96 bytes) pass and 9 (108 bytes) turn the reader bad. A bad reader counts 0, so
    // the loops that follow have nothing to do.
    const std::uint32_t n = Get<std::uint32_t>();
    if (bad_ || n > most || n * each > bytes_.size() - at_) bad_ = true;
    return bad_ ? 0 : n;
  }
  // Accepts the values 0 to `last`, so a call has to name the enumerator with the highest value.
  // One added after it is refused until the call is changed too.
  template <class E>
  E Kind(E last) {
    const std::uint8_t v = Get<std::uint8_t>();
    if (v > static_cast<std::uint8_t>(last)) bad_ = true;
    return bad_ ? E{} : static_cast<E>(v);
  }
  bool bad() const { return bad_; }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

// Points and colours are written member by member, so their layout in memory does not become part
// of the form.
template <class T>
void PutValue(Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, Vec2>)
    w.Point(v);
  else if constexpr (std::is_same_v<T, Color>)
    w.Tint(v);
  else
    w.Put(v);
}

template <class T>
T GetValue(Reader& r) {
  if constexpr (std::is_same_v<T, Vec2>)
    return r.Point();
  else if constexpr (std::is_same_v<T, Color>)
    return r.Tint();
  else
    return r.Get<T>();
}

template <class T>
void PutKeys(Writer& w, const std::vector<Keyframe<T>>& keys) {
  w.Put(static_cast<std::uint32_t>(keys.size()));
  for (const Keyframe<T>& k : keys) {
    w.Put(k.time);
    PutValue(w, k.value);
    w.Put(static_cast<std::uint8_t>(k.curve.kind));
    w.Put(static_cast<std::uint8_t>(k.curve.ease));
  }
}

// `keysLeft` is one budget shared by all the timelines of a rig. Count never returns more than is
// left, so the subtraction cannot wrap. The 2 stands for the two curve bytes: a float key takes 4
// + 4 + 2 = 10 bytes.
template <class T>
std::vector<Keyframe<T>> GetKeys(Reader& r, std::size_t& keysLeft) {
  const std::size_t n = r.Count(keysLeft, sizeof(float) + sizeof(T) + 2);
  keysLeft -= n;
  std::vector<Keyframe<T>> keys(n);
  for (Keyframe<T>& k : keys) {
    k.time = r.Get<float>();
    k.value = GetValue<T>(r);
    k.curve.kind = r.Kind(KeyCurve::Kind::Eased);
    k.curve.ease = r.Kind(Ease::Curve);
  }
  return keys;
}

std::string FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The results are stored in packs, so changing a step here makes the entries of existing packs
// fail their check, and their rigs are read from JSON again.
std::uint64_t RigPack::Hash(std::string_view text) {
  // Eight bytes at a time, each word mixed in (a check against a changed file, not a guard
  // against anyone crafting one: a pack is shipped content, like the rigs themselves).
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  // Whole words first, then the 0 to 7 bytes left over: a text of 19 bytes mixes in two words and
  // then bytes 16, 17 and 18 singly. The memcpy is there because the text need not be aligned for
  // a 64-bit read.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < text.size(); ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 0x100000001B3ull;
  h ^= h >> 29;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 32);
}

std::string RigPack::Encode(const SkeletonData& rig, const std::string& source) {
  Writer w;
  // A rig without a name of its own is named after its file where it is read.
  const bool ownName = rig.name() != source;
  // Decode reads this byte first to learn whether a name follows; when it is 0, the name becomes
  // the source given to Decode, not the one given here.
  w.Put(static_cast<std::uint8_t>(ownName));
  if (ownName) w.Text(rig.name());
  w.Put(static_cast<std::uint32_t>(rig.bones().size()));
  for (const BoneData& b : rig.bones()) {
    w.Text(b.name);
    w.Put(static_cast<std::int32_t>(b.parent));
    for (float f : {b.x, b.y, b.rotation, b.scaleX, b.scaleY}) w.Put(f);
  }
  w.Put(static_cast<std::uint32_t>(rig.slots().size()));
  for (const SlotData& s : rig.slots()) {
    w.Text(s.name);
    w.Put(static_cast<std::int32_t>(s.bone));
    w.Put(static_cast<std::int32_t>(s.drawOrder));
    w.Tint(s.color);
    w.Put(static_cast<std::uint32_t>(s.shapes.size()));
    for (const Shape& shape : s.shapes) {
      w.Put(static_cast<std::uint8_t>(shape.kind));
      w.Point(shape.center);
      w.Point(shape.size);
      w.Put(shape.cornerRadius);
      w.Put(shape.rotation);
      w.Put(static_cast<std::uint32_t>(shape.points.size()));
      for (Vec2 p : shape.points) w.Point(p);
      w.Tint(shape.fill);
      w.Tint(shape.outline);
      w.Put(shape.outlineWidth);
    }
  }
  w.Put(static_cast<std::uint32_t>(rig.animations().size()));
  for (const Animation& a : rig.animations()) {
    w.Text(a.name);
    w.Put(a.duration);
    w.Put(static_cast<std::uint32_t>(a.bones.size()));
    for (const BoneTimeline& t : a.bones) {
      w.Put(static_cast<std::int32_t>(t.bone));
      PutKeys(w, t.translate);
      PutKeys(w, t.rotate);
      PutKeys(w, t.scale);
    }
    w.Put(static_cast<std::uint32_t>(a.slots.size()));
    for (const SlotTimeline& t : a.slots) {
      w.Put(static_cast<std::int32_t>(t.slot));
      PutKeys(w, t.color);
      PutKeys(w, t.alpha);
    }
    w.Put(static_cast<std::uint32_t>(a.events.size()));
    for (const EventData& e : a.events) {
      w.Text(e.name);
      w.Put(e.time);
      w.Put(static_cast<std::int32_t>(e.intValue));
      w.Put(e.floatValue);
      w.Text(e.stringValue);
    }
  }
  // A member of a local is not moved from by a plain return, so without the move the whole body
  // would be copied.
  return std::move(w.bytes);
}

// Rebuilds the rig through AddBone, AddSlot and AddAnimation, so their checks apply to packed data
// as well. Each is called only while the reader is good, which keeps the zeros of a cut body out
// of the rig.
Result<SkeletonData> RigPack::Decode(std::string_view body, const std::string& source) {
  Reader r(body);
  SkeletonData rig(r.Get<std::uint8_t>() ? r.Text() : source);
  auto refuse = [&](const std::string& why) { return Fail(source + ": the packed rig " + why); };
  // The second argument is the least a bone can take, with an empty name: 4 for the text length, 4
  // for the parent and 20 for five floats, 28 bytes in all. The other counts are worked out the
  // same way and must follow any change in Encode.
  const std::size_t bones = r.Count(SkeletonJson::kMostBones, 4 + 4 + 5 * sizeof(float));
  for (std::size_t i = 0; i < bones && !r.bad(); ++i) {
    BoneData b;
    b.name = r.Text();
    b.parent = r.Get<std::int32_t>();
    b.x = r.Get<float>();
    b.y = r.Get<float>();
    b.rotation = r.Get<float>();
    b.scaleX = r.Get<float>();
    b.scaleY = r.Get<float>();
    if (!r.bad() && rig.AddBone(std::move(b)) < 0) return refuse(rig.lastError());
  }
  // Counts down over all the slots together, so the cap holds for the rig and not for each slot.
  std::size_t shapesLeft = SkeletonJson::kMostShapes;
  const std::size_t slots = r.Count(SkeletonJson::kMostSlots, 4 + 4 + 4 + 4 * sizeof(float) + 4);
  for (std::size_t i = 0; i < slots && !r.bad(); ++i) {
    SlotData s;
    s.name = r.Text();
    s.bone = r.Get<std::int32_t>();
    s.drawOrder = r.Get<std::int32_t>();
    s.color = r.Tint();
    const std::size_t shapes = r.Count(shapesLeft, 1 + 6 * sizeof(float) + 4 + 9 * sizeof(float));
    shapesLeft -= shapes;
    s.shapes.resize(shapes);
    for (Shape& shape : s.shapes) {
      shape.kind = r.Kind(ShapeKind::Capsule);
      shape.center = r.Point();
      shape.size = r.Point();
      shape.cornerRadius = r.Get<float>();
      shape.rotation = r.Get<float>();
      // The cap passed is the largest number a u32 holds, so points have no cap of their own
      // beside Count's comparison with the bytes left.
      shape.points.resize(r.Count(std::numeric_limits<std::uint32_t>::max(), sizeof(Vec2)));
      for (Vec2& p : shape.points) p = r.Point();
      shape.fill = r.Tint();
      shape.outline = r.Tint();
      shape.outlineWidth = r.Get<float>();
    }
    if (!r.bad() && rig.AddSlot(std::move(s)) < 0) return refuse(rig.lastError());
  }
  std::size_t keysLeft = SkeletonJson::kMostKeys;
  const std::size_t animations = r.Count(SkeletonJson::kMostAnimations, 4 + sizeof(float) + 3 * 4);
  for (std::size_t i = 0; i < animations && !r.bad(); ++i) {
    Animation a;
    a.name = r.Text();
    a.duration = r.Get<float>();
    a.bones.resize(r.Count(SkeletonJson::kMostBones, 4 + 3 * 4));
    for (BoneTimeline& t : a.bones) {
      t.bone = r.Get<std::int32_t>();
      t.translate = GetKeys<Vec2>(r, keysLeft);
      t.rotate = GetKeys<float>(r, keysLeft);
      t.scale = GetKeys<Vec2>(r, keysLeft);
    }
    a.slots.resize(r.Count(SkeletonJson::kMostSlots, 4 + 2 * 4));
    for (SlotTimeline& t : a.slots) {
      t.slot = r.Get<std::int32_t>();
      t.color = GetKeys<Color>(r, keysLeft);
      t.alpha = GetKeys<float>(r, keysLeft);
    }
    // Events draw on the same budget as keyframes.
    const std::size_t events = r.Count(keysLeft, 4 + sizeof(float) + 4 + sizeof(float) + 4);
    keysLeft -= events;
    a.events.resize(events);
    for (EventData& e : a.events) {
      e.name = r.Text();
      e.time = r.Get<float>();
      e.intValue = r.Get<std::int32_t>();
      e.floatValue = r.Get<float>();
      e.stringValue = r.Text();
    }
    if (!r.bad() && !rig.AddAnimation(std::move(a))) return refuse(rig.lastError());
  }
  // Bytes left over after the last animation are refused too, since they mean the body and this
  // reader disagree about the form.
  if (r.bad() || !r.atEnd()) return refuse("is cut short or holds more than a rig may");
  return rig;
}

Result<> RigPack::Write(const std::vector<std::string>& paths, const std::string& out) {
  struct Made {
    std::string name, body;
    std::uint64_t jsonSize, jsonHash;
  };
  // All rigs are read and encoded before anything is laid out, because the directory stands in
  // front of the bodies and needs their sizes. One rig that fails ends the call with nothing
  // written.
  std::vector<Made> made;
  for (const std::string& path : paths) {
    Result<std::string> text = SkeletonJson::ReadFileText(path);
    if (!text) return text.error();
    SkeletonLoad load = SkeletonJson::Read(*text, path);
    if (!load) return load.error();
    made.push_back({FileName(path), Encode(**load, path), text->size(), Hash(*text)});
  }
  Writer head;
  head.bytes.append(kMagic);
  head.Put(static_cast<std::uint32_t>(made.size()));
  // Bodies start where the directory ends. Two rigs named a.json and b.json give 12 bytes of magic
  // and count plus 2 * (4 + 6 + 24 + 8) = 96, so the first body is at 96; if it is 100 bytes long,
  // the second is at 196.
  std::size_t directory = head.bytes.size();
  for (const Made& m : made) directory += 4 + m.name.size() + 3 * 8 + 2 * 4;
  std::size_t offset = directory;
  for (const Made& m : made) {
    head.Text(m.name);
    head.Put(m.jsonSize);
    head.Put(m.jsonHash);
    head.Put(Hash(m.body));
    head.Put(static_cast<std::uint32_t>(offset));
    head.Put(static_cast<std::uint32_t>(m.body.size()));
    offset += m.body.size();
  }
  // `offset` is now the size of the whole pack. Load reads with the same limit, and staying under
  // it also means the offsets and sizes put above fit their 32 bits.
  if (offset > kLargestFile) return Fail(out + ": the rigs would make a pack larger than any pack may be");
  for (const Made& m : made) head.bytes += m.body;
  return WriteWholeFile(out, head.bytes);
}

void RigPack::Load() const {
  // Set before the read, so a failed load is remembered and not tried again at every lookup.
  loaded_ = true;
  ReadResult read = ReadWholeFile(path_, kLargestFile);
  if (!read) {
    bytes_.clear();
    problem_ = path_ + ": the rig pack cannot be read" + (read.reason().empty() ? "" : " (" + read.reason() + ")");
    return;
  }
  // The entries view into this string, so it has to be in its final place before they are made and
  // stay unchanged while they are used.
  bytes_ = std::move(*read);
  Reader r(bytes_);
  std::string magic(kMagic.size(), '\0');
  // A file shorter than the magic gives zeros here and so fails the comparison.
  for (char& c : magic) c = static_cast<char>(r.Get<std::uint8_t>());
  const std::size_t count = magic == kMagic ? r.Count(1 << 16, 4 + 3 * 8 + 2 * 4) : 0;
  std::map<std::string, Entry, std::less<>> entries;
  for (std::size_t i = 0; i < count && !r.bad(); ++i) {
    std::string name = r.Text();
    Entry e;
    e.jsonSize = r.Get<std::uint64_t>();
    e.jsonHash = r.Get<std::uint64_t>();
    e.bodyHash = r.Get<std::uint64_t>();
    const std::uint32_t offset = r.Get<std::uint32_t>(), length = r.Get<std::uint32_t>();
    // The offset is tested first so that the subtraction cannot wrap. In a pack of 200 bytes,
    // offset 150 allows a length of 50 but not 51. Leaving the loop early makes the entry count
    // fall short, which is refused below.
    if (r.bad() || offset > bytes_.size() || length > bytes_.size() - offset) break;
    e.body = std::string_view(bytes_).substr(offset, length);
    entries.emplace(std::move(name), e);
  }
  // A pack is taken whole or not at all. emplace keeps the first of two entries with one name, so
  // a repeated name also leaves the count short and refuses the pack.
  if (magic != kMagic || r.bad() || entries.size() != count) {
    bytes_.clear();
    problem_ = path_ + ": not a rig pack of this form";
    return;
  }
  entries_ = std::move(entries);
}

const std::string& RigPack::problem() const {
  if (!loaded_) Load();
  return problem_;
}

const RigPack::Entry* RigPack::Find(std::string_view fileName, std::string_view json) const {
  if (!loaded_) Load();
  auto it = entries_.find(fileName);
  if (it == entries_.end()) return nullptr;
  const Entry& e = it->second;
  // The cheap size comparison runs first and spares the hashing when it already differs. The body
  // is hashed at each lookup, so damage to one rig costs that entry alone.
  if (e.jsonSize != json.size() || e.jsonHash != Hash(json) || e.bodyHash != Hash(e.body)) return nullptr;
  return &e;
}

// Goes further than Find: the body is decoded in full and the rig thrown away, since a matching
// hash does not show that Decode accepts it.
bool RigPack::Holds(std::string_view fileName, std::string_view json) const {
  const Entry* entry = Find(fileName, json);
  return entry && Decode(entry->body, std::string(fileName)).ok();
}

Result<> RigPack::ReadFileInto(const std::string& path, SkeletonData& out) const {
  // The JSON text is read even when the pack serves the rig, because Find needs it for the
  // comparison; what the pack saves is the parsing.
  Result<std::string> text = SkeletonJson::ReadFileText(path);
  if (!text) return text.error();
  if (const Entry* entry = Find(FileName(path), *text))
    if (Result<SkeletonData> packed = Decode(entry->body, path)) {
      // `out` is touched only once decoding has succeeded. A body that Decode refuses is passed
      // over without a word and the JSON below decides the result.
      out = std::move(*packed);
      return Ok();
    }
  return SkeletonJson::ReadInto(*text, path, out);
}

}  // namespace Engine
