/*
 * Turns the JSON text of a rig into a SkeletonData, or into one message naming the source and the
 * first fault found. ReadRig parses the text to a tree, and RigReader walks it: bones, then slots,
 * then animations, because the later parts name the earlier ones. The small readers check a
 * member's presence, type and range and throw RigFault with its path; ReadRig catches it, so
 * callers get a Result instead of that exception. The file variants first fetch the text under a
 * size limit, then take the same route.
 */
#include "platform/engine/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/whole_file.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// A content fault at a place in the rig; caught at the top and turned into the message.
struct RigFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws, unlike the one-argument Engine::Fail, whose result is returned. Being [[noreturn]], it
// can end a function that must give a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw RigFault(where + ": " + what); }

// Builds the place shown in messages: At(At("bones", 2), "name") gives bones[2].name. At the top
// level the path is empty and no dot is put in front.
std::string At(const std::string& path, const std::string& member) {
  return path.empty() ? member : path + "." + member;
}
std::string At(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Makes a misspelt optional member an error instead of silently leaving its default. The value
// must already be known to be an object, since key() throws for the iterators of other kinds.
void OnlyMembers(const Json& object, const std::string& path, std::initializer_list<const char*> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
    if (!known) Fail(At(path, it.key()), "unknown member");
  }
}

// The reference points into the parsed tree and lives as long as `parent` does.
const Json& ObjectMember(const Json& parent, const char* key, const std::string& path) {
  auto it = parent.find(key);
  if (it == parent.end()) Fail(path, std::string("missing \"") + key + "\"");
  if (!it->is_object()) Fail(At(path, key), "expected an object");
  return *it;
}

void ExpectObject(const Json& j, const std::string& path) {
  if (!j.is_object()) Fail(path, "expected an object");
}

void ExpectArray(const Json& j, const std::string& path) {
  if (!j.is_array()) Fail(path, "expected an array");
}

// The fallback stands in only for a missing member; one that is present with another type, null
// included, is a fault.
float Number(const Json& object, const char* key, const std::string& path, float fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(At(path, key), "expected a number");
  const double value = it->get<double>();
  // Checked as a double, before narrowing: 1e300 is a fine double but lies beyond float, and
  // converting it would be undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    Fail(At(path, key), "the number is too large");
  return static_cast<float>(value);
}

// Whole numbers (draw orders, event values) are kept to a range any int holds.
int WholeNumber(const Json& object, const char* key, const std::string& path, int fallback) {
  // A float holds every whole number up to 16777216 exactly, so within this limit the way through
  // Number changes no whole value. The fallback has to pass the same test.
  constexpr float kLimit = 1000000;
  const float value = Number(object, key, path, static_cast<float>(fallback));
  if (value != std::floor(value) || std::fabs(value) > kLimit)
    Fail(At(path, key), "expected a whole number from -1000000 to 1000000");
  return static_cast<int>(value);
}

// The 0 passed on is never used, because the member is known to exist by then.
float RequiredNumber(const Json& object, const char* key, const std::string& path) {
  if (!object.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
  return Number(object, key, path, 0);
}

std::string Text(const Json& object, const char* key, const std::string& path, const std::string& fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_string()) Fail(At(path, key), "expected a string");
  return it->get<std::string>();
}

// A missing member is reported at the object, an empty one at the member itself.
std::string RequiredText(const Json& object, const char* key, const std::string& path) {
  if (!object.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
  std::string s = Text(object, key, path, "");
  if (s.empty()) Fail(At(path, key), "must not be empty");
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels in 0..1.
Color ReadColor(const Json& j, const std::string& path) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      // `i` steps over pairs of digits while `c` counts channels. Seven characters fill three and
      // leave alpha at 1; nine fill all four. "#FF8000" gives 1, 0.502, 0 and alpha 1.
      for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        // A bad digit makes the number below meaningless, but with `ok` cleared it is never
        // returned and the message at the end quotes the whole string.
        if (hi < 0 || lo < 0) ok = false;
        ch[c] = (hi * 16 + lo) / 255.0f;
      }
      if (ok) return {ch[0], ch[1], ch[2], ch[3]};
    }
    Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
  }
  // With three numbers alpha stays at 1. An array of any other length falls through to the general
  // message.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) Fail(At(path, i), "expected a number");
      ch[i] = j[i].get<float>();
      if (ch[i] < 0 || ch[i] > 1) Fail(At(path, i), "colour channels lie in 0..1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
  }
  Fail(path, "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers");
}

Color ColorMember(const Json& object, const char* key, const std::string& path, Color fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : ReadColor(*it, At(path, key));
}

Vec2 ReadPoint(const Json& j, const std::string& path) {
  // The order of the tests matters: indexing a const array past its end is undefined, so kind and
  // size come before j[0] and j[1].
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) Fail(path, "expected a point [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

float Positive(const Json& object, const char* key, const std::string& path) {
  float v = RequiredNumber(object, key, path);
  if (!(v > 0)) Fail(At(path, key), "must be greater than 0");
  return v;
}

// Members common to all shapes are read first. Each branch then lists what its type allows, so a
// radius on a polygon is an unknown member even though other shapes take one.
Shape ReadShape(const Json& j, const std::string& path) {
  ExpectObject(j, path);
  const std::string type = RequiredText(j, "type", path);
  Shape s;
  s.fill = ColorMember(j, "fill", path, {1, 1, 1, 1});
  s.outline = ColorMember(j, "outline", path, {0, 0, 0, 0});
  // The default width depends on whether an outline colour is given: naming just the colour yields
  // a visible line of 0.02, naming neither yields none.
  s.outlineWidth = Number(j, "outlineWidth", path, j.contains("outline") ? 0.02f : 0.0f);
  if (s.outlineWidth < 0) Fail(At(path, "outlineWidth"), "must not be negative");
  if (type == "rect" || type == "roundRect") {
    OnlyMembers(j, path,
                {"type", "x", "y", "width", "height", "radius", "rotation", "fill", "outline", "outlineWidth"});
    s.kind = ShapeKind::Rect;
    s.center = {Number(j, "x", path, 0), Number(j, "y", path, 0)};
    s.size = {Positive(j, "width", path), Positive(j, "height", path)};
    // A roundRect must give a radius above 0; for a rect it is optional, and 0 is allowed.
    s.cornerRadius = type == "roundRect" ? Positive(j, "radius", path) : Number(j, "radius", path, 0);
    if (s.cornerRadius < 0) Fail(At(path, "radius"), "must not be negative");
    s.rotation = Number(j, "rotation", path, 0);
  } else if (type == "circle") {
    OnlyMembers(j, path, {"type", "x", "y", "radius", "fill", "outline", "outlineWidth"});
    s.kind = ShapeKind::Ellipse;
    s.center = {Number(j, "x", path, 0), Number(j, "y", path, 0)};
    float r = Positive(j, "radius", path);
    // Size holds full extents, so a radius of 0.5 becomes 1 by 1.
    s.size = {2 * r, 2 * r};
  } else if (type == "ellipse") {
    OnlyMembers(j, path, {"type", "x", "y", "width", "height", "rotation", "fill", "outline", "outlineWidth"});
    s.kind = ShapeKind::Ellipse;
    s.center = {Number(j, "x", path, 0), Number(j, "y", path, 0)};
    s.size = {Positive(j, "width", path), Positive(j, "height", path)};
    s.rotation = Number(j, "rotation", path, 0);
  } else if (type == "polygon") {
    OnlyMembers(j, path, {"type", "points", "fill", "outline", "outlineWidth"});
    s.kind = ShapeKind::Polygon;
    // operator[] on a const object requires the key to exist, hence the test before it. The same
    // goes for "from" and "to" below.
    if (!j.contains("points")) Fail(path, "missing \"points\"");
    const Json& pts = j["points"];
    ExpectArray(pts, At(path, "points"));
    if (pts.size() < 3) Fail(At(path, "points"), "a polygon needs at least 3 points");
    for (size_t i = 0; i < pts.size(); ++i) s.points.push_back(ReadPoint(pts[i], At(At(path, "points"), i)));
  } else if (type == "line" || type == "capsule") {
    OnlyMembers(j, path, {"type", "from", "to", "width", "fill", "outline", "outlineWidth"});
    s.kind = ShapeKind::Capsule;
    if (!j.contains("from") || !j.contains("to")) Fail(path, "a line needs \"from\" and \"to\"");
    // The two ends go into points and the thickness into the first part of size; the second part
    // is unused and set to 0.
    s.points = {ReadPoint(j["from"], At(path, "from")), ReadPoint(j["to"], At(path, "to"))};
    s.size = {Positive(j, "width", path), 0};
  } else {
    Fail(At(path, "type"), "unknown shape \"" + type + "\" (rect, roundRect, circle, ellipse, polygon, line, capsule)");
  }
  return s;
}

struct NamedEase {
  const char* name;
  Ease ease;
};
// The names a key's "curve" may use besides linear and stepped, which ReadCurve handles before it
// searches here. Another easing needs only a row.
constexpr NamedEase kEases[] = {
    {"inQuad", Ease::InQuad},         {"outQuad", Ease::OutQuad},   {"inOutQuad", Ease::InOutQuad},
    {"inCubic", Ease::InCubic},       {"outCubic", Ease::OutCubic}, {"inOutCubic", Ease::InOutCubic},
    {"inSine", Ease::InSine},         {"outSine", Ease::OutSine},   {"inOutSine", Ease::InOutSine},
    {"inBack", Ease::InBack},         {"outBack", Ease::OutBack},   {"inOutBack", Ease::InOutBack},
    {"outElastic", Ease::OutElastic},
};

// A key without a curve is linear.
KeyCurve ReadCurve(const Json& key, const std::string& path) {
  const std::string name = Text(key, "curve", path, "linear");
  if (name == "linear") return {};
  if (name == "stepped") return KeyCurve::Stepped();
  for (const NamedEase& e : kEases)
    if (name == e.name) return KeyCurve::Eased(e.ease);
  Fail(At(path, "curve"), "unknown curve \"" + name + "\" (linear, stepped, or an easing such as inOutSine)");
}

// Rigs of a designer are a small part of these; each bounds the memory and time a hostile
// rig can take.
void Within(size_t count, size_t most, const std::string& path, const char* what) {
  // A count equal to the limit still passes.
  if (count > most)
    Fail(path, "holds " + std::to_string(count) + " " + what + "; a rig may have at most " + std::to_string(most));
}

// Reads a key list in order; `value` reads one key's value. `keysLeft` is what the rig may
// still hold of keys and events.
template <class T, class ReadValue>
std::vector<Keyframe<T>> ReadKeys(const Json& list, const std::string& path, std::initializer_list<const char*> members,
                                  size_t& keysLeft, ReadValue value) {
  ExpectArray(list, path);
  // A timeline that is written down therefore has a key to sample; to leave a property alone,
  // content omits the list.
  if (list.empty()) Fail(path, "a timeline needs at least one key");
  // Compared before subtracting, because keysLeft is unsigned and would wrap round to a huge
  // allowance. The whole list is charged before any key is read: with 10 left, a list of 4 leaves
  // 6.
  if (list.size() > keysLeft)
    Fail(path, "the rig holds more than " + std::to_string(SkeletonJson::kMostKeys) + " keys and events in all");
  keysLeft -= list.size();
  std::vector<Keyframe<T>> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = At(path, i);
    const Json& k = list[i];
    ExpectObject(k, at);
    for (auto it = k.begin(); it != k.end(); ++it) {
      // Every key may have a time and a curve; `members` names only what the kind of timeline
      // adds.
      bool known = it.key() == "time" || it.key() == "curve" ||
                   std::any_of(members.begin(), members.end(), [&](const char* m) { return it.key() == m; });
      if (!known) Fail(At(at, it.key()), "unknown member");
    }
    Keyframe<T> key;
    key.time = RequiredNumber(k, "time", at);
    if (key.time < 0) Fail(At(at, "time"), "must not be negative");
    // Equal times are accepted, which lets content make a value jump at one moment.
    if (!keys.empty() && key.time < keys.back().time) Fail(At(at, "time"), "key times must not decrease");
    key.value = value(k, at);
    key.curve = ReadCurve(k, at);
    keys.push_back(key);
  }
  return keys;
}

// Relies on ReadKeys having kept the times in order, so the last key is the latest. An empty list
// gives 0 and so never raises a maximum of times.
template <class T>
float LastTime(const std::vector<Keyframe<T>>& keys) {
  return keys.empty() ? 0 : keys.back().time;
}

// Fills one SkeletonData from one tree. The budgets below run across the whole rig, so a reader
// serves for a single Read. A fault leaves the data partly filled, and ReadRig then drops it.
class RigReader {
 public:
  explicit RigReader(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}

  void Read(const Json& root) {
    ExpectObject(root, "(top)");
    OnlyMembers(root, "", {"name", "bones", "slots", "animations"});
    // Called only for its type check; ReadRig has already taken the name.
    Text(root, "name", "", "");
    if (!root.contains("bones")) Fail("(top)", "missing \"bones\"");
    // The order is fixed by the look-ups: slots find their bone by name, and animations find both
    // bones and slots.
    ReadBones(root["bones"]);
    if (root.contains("slots")) ReadSlots(root["slots"]);
    if (root.contains("animations")) ReadAnimations(ObjectMember(root, "animations", ""));
  }

 private:
  // Turns a refusal by SkeletonData into a fault with a place. It reads lastError, so it has to
  // follow the addition directly, before another one can replace the reason.
  void Add(bool ok, const std::string& path) {
    if (!ok) Fail(path, data_->lastError());
  }

  void ReadBones(const Json& list) {
    ExpectArray(list, "bones");
    if (list.empty()) Fail("bones", "a rig needs at least one bone");
    Within(list.size(), SkeletonJson::kMostBones, "bones", "bones");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("bones", i);
      const Json& b = list[i];
      ExpectObject(b, path);
      OnlyMembers(b, path, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
      BoneData bone;
      bone.name = RequiredText(b, "name", path);
      // AddBone would refuse this as well, but asking first lets the message point at the name
      // member.
      if (data_->FindBone(bone.name) >= 0) Fail(At(path, "name"), "bone \"" + bone.name + "\" is defined twice");
      if (b.contains("parent")) {
        const std::string parent = RequiredText(b, "parent", path);
        // Only bones already added can be found, so a bone naming itself or a later one fails
        // here. Without a "parent" the index stays -1, a root.
        bone.parent = data_->FindBone(parent);
        if (bone.parent < 0)
          Fail(At(path, "parent"), "unknown bone \"" + parent + "\" (a parent must be listed before its children)");
      }
      bone.x = Number(b, "x", path, 0);
      bone.y = Number(b, "y", path, 0);
      bone.rotation = Number(b, "rotation", path, 0);
      bone.scaleX = Number(b, "scaleX", path, 1);
      bone.scaleY = Number(b, "scaleY", path, 1);
      // Index 0 is a success, since the first bone gets it; only -1 means refused.
      Add(data_->AddBone(std::move(bone)) >= 0, path);
    }
  }

  int BoneNamed(const std::string& name, const std::string& path) {
    int bone = data_->FindBone(name);
    if (bone < 0) Fail(path, "unknown bone \"" + name + "\"");
    return bone;
  }

  int SlotNamed(const std::string& name, const std::string& path) {
    int slot = data_->FindSlot(name);
    if (slot < 0) Fail(path, "unknown slot \"" + name + "\"");
    return slot;
  }

  void ReadSlots(const Json& list) {
    ExpectArray(list, "slots");
    Within(list.size(), SkeletonJson::kMostSlots, "slots", "slots");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("slots", i);
      const Json& s = list[i];
      ExpectObject(s, path);
      OnlyMembers(s, path, {"name", "bone", "order", "color", "shapes"});
      SlotData slot;
      slot.name = RequiredText(s, "name", path);
      if (data_->FindSlot(slot.name) >= 0) Fail(At(path, "name"), "slot \"" + slot.name + "\" is defined twice");
      slot.bone = BoneNamed(RequiredText(s, "bone", path), At(path, "bone"));
      // The place in the list is the default, so slots without an order draw as listed. Given
      // orders are compared with those defaults: if the third of three slots says 0, it draws
      // after the first and before the second.
      slot.drawOrder = WholeNumber(s, "order", path, static_cast<int>(i));
      slot.color = ColorMember(s, "color", path, {1, 1, 1, 1});
      if (s.contains("shapes")) {
        const Json& shapes = s["shapes"];
        ExpectArray(shapes, At(path, "shapes"));
        // Summed over all slots and tested before any shape of this one is read, so many small
        // slots cannot get past the limit together.
        shapes_ += shapes.size();
        Within(shapes_, SkeletonJson::kMostShapes, At(path, "shapes"), "shapes in all");
        for (size_t k = 0; k < shapes.size(); ++k)
          slot.shapes.push_back(ReadShape(shapes[k], At(At(path, "shapes"), k)));
      }
      Add(data_->AddSlot(std::move(slot)) >= 0, path);
    }
  }

  void ReadAnimations(const Json& animations) {
    Within(animations.size(), SkeletonJson::kMostAnimations, "animations", "animations");
    // nlohmann::json keeps object members sorted by key, so animations are added in order of name,
    // not in the order of the text. An empty name gets through here and is refused by
    // AddAnimation.
    for (auto it = animations.begin(); it != animations.end(); ++it) {
      const std::string path = At("animations", it.key());
      ExpectObject(*it, path);
      ReadAnimation(it.key(), *it, path);
    }
  }

  void ReadAnimation(const std::string& name, const Json& a, const std::string& path) {
    OnlyMembers(a, path, {"duration", "bones", "slots", "events"});
    Animation anim;
    anim.name = name;
    // The latest time of any key or event so far; it sets the duration or checks the one given.
    float last = 0;
    if (a.contains("bones")) {
      const Json& bones = ObjectMember(a, "bones", path);
      for (auto it = bones.begin(); it != bones.end(); ++it) {
        const std::string at = At(At(path, "bones"), it.key());
        ExpectObject(*it, at);
        OnlyMembers(*it, at, {"translate", "rotate", "scale"});
        // The reference stays good for this pass only, as the next call of Bone may move the
        // timelines. The name is resolved first, so an unknown bone adds nothing.
        BoneTimeline& tl = anim.Bone(BoneNamed(it.key(), at));
        const Json& t = *it;
        auto xy = [](const Json& k, const std::string& p) { return Vec2{Number(k, "x", p, 0), Number(k, "y", p, 0)}; };
        // A missing axis must leave the rest pose alone, and scale multiplies while translation
        // adds. {"x": 2} therefore means (2, 1) as a scale but (2, 0) as a translation.
        auto scale = [](const Json& k, const std::string& p) {
          return Vec2{Number(k, "x", p, 1), Number(k, "y", p, 1)};
        };
        if (t.contains("translate"))
          tl.translate = ReadKeys<Vec2>(t["translate"], At(at, "translate"), {"x", "y"}, keysLeft_, xy);
        if (t.contains("rotate"))
          tl.rotate =
              ReadKeys<float>(t["rotate"], At(at, "rotate"), {"angle"}, keysLeft_,
                              [](const Json& k, const std::string& p) { return RequiredNumber(k, "angle", p); });
        if (t.contains("scale")) tl.scale = ReadKeys<Vec2>(t["scale"], At(at, "scale"), {"x", "y"}, keysLeft_, scale);
        last = std::max({last, LastTime(tl.translate), LastTime(tl.rotate), LastTime(tl.scale)});
      }
    }
    if (a.contains("slots")) {
      const Json& slots = ObjectMember(a, "slots", path);
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        const std::string at = At(At(path, "slots"), it.key());
        ExpectObject(*it, at);
        OnlyMembers(*it, at, {"color", "alpha"});
        // Like the bone timelines above, this reference must not be kept past the next call of
        // Slot.
        SlotTimeline& tl = anim.Slot(SlotNamed(it.key(), at));
        const Json& t = *it;
        if (t.contains("color"))
          tl.color = ReadKeys<Color>(t["color"], At(at, "color"), {"color"}, keysLeft_,
                                     [](const Json& k, const std::string& p) {
                                       if (!k.contains("color")) Fail(p, "missing \"color\"");
                                       return ReadColor(k["color"], At(p, "color"));
                                     });
        if (t.contains("alpha"))
          tl.alpha = ReadKeys<float>(t["alpha"], At(at, "alpha"), {"alpha"}, keysLeft_,
                                     [](const Json& k, const std::string& p) {
                                       float v = RequiredNumber(k, "alpha", p);
                                       // Refused rather than clamped; both 0 and 1 are allowed.
                                       if (v < 0 || v > 1) Fail(At(p, "alpha"), "alpha lies in 0..1");
                                       return v;
                                     });
        last = std::max({last, LastTime(tl.color), LastTime(tl.alpha)});
      }
    }
    if (a.contains("events")) {
      const Json& events = a["events"];
      ExpectArray(events, At(path, "events"));
      // Events draw on the same allowance as keys, and it is again compared before the unsigned
      // subtraction.
      if (events.size() > keysLeft_)
        Fail(At(path, "events"),
             "the rig holds more than " + std::to_string(SkeletonJson::kMostKeys) + " keys and events in all");
      keysLeft_ -= events.size();
      for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = At(At(path, "events"), i);
        const Json& e = events[i];
        ExpectObject(e, at);
        OnlyMembers(e, at, {"name", "time", "int", "float", "string"});
        EventData ev;
        ev.name = RequiredText(e, "name", at);
        ev.time = RequiredNumber(e, "time", at);
        if (ev.time < 0) Fail(At(at, "time"), "must not be negative");
        ev.intValue = WholeNumber(e, "int", at, 0);
        ev.floatValue = Number(e, "float", at, 0);
        ev.stringValue = Text(e, "string", at, "");
        // Events need not be listed by time, so each is compared; AddAnimation sorts them later.
        last = std::max(last, ev.time);
        anim.events.push_back(std::move(ev));
      }
    }
    // Without a "duration" the animation ends at its last key or event, or lasts 0 s if it has
    // neither.
    anim.duration = last;
    if (a.contains("duration")) {
      anim.duration = RequiredNumber(a, "duration", path);
      if (anim.duration < 0) Fail(At(path, "duration"), "must not be negative");
      // The small margin forgives rounding in the text: a duration of 0.9999995 with a key at 1
      // passes.
      if (anim.duration + 1e-6f < last)
        Fail(At(path, "duration"), "a key or event lies after the end (" + std::to_string(last) + " s)");
      // Needed after that margin, because AddAnimation compares exactly and would refuse a key
      // even slightly past the end. In the example the duration becomes 1.
      anim.duration = std::max(anim.duration, last);
    }
    Add(data_->AddAnimation(std::move(anim)), path);
  }

  std::shared_ptr<SkeletonData> data_;
  // Counts down over all timelines and events, while shapes_ counts up.
  size_t keysLeft_ = SkeletonJson::kMostKeys;
  size_t shapes_ = 0;
};

std::string LineAndColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The rig of `text`, or why it is none.
Result<std::shared_ptr<SkeletonData>> ReadRig(std::string_view text, const std::string& src) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The library's message repeats the place after its error id; keep only what went wrong.
    std::string what = e.what();
    // The error id is spelt parse_error, with an underscore, so this finds the wording after it.
    // The text following the next colon and space is kept; if either is not found, the message
    // stays whole.
    if (auto at = what.find("parse error"); at != std::string::npos)
      if (auto colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
    return Engine::Fail(src + ": " + LineAndColumn(text, e.byte) + ": bad JSON: " + what);
  } catch (const Json::exception& e) {
    // A number too large for any type, and the like: the text is JSON, but not one we can read.
    return Engine::Fail(src + ": bad JSON: " + e.what());
  }
  // The source serves as the name unless the text gives one. This runs before the tree is checked,
  // hence the tests of its kind; a name of another type is left for RigReader to report.
  std::string name = src;
  if (root.is_object() && root.contains("name") && root["name"].is_string()) name = root["name"].get<std::string>();
  auto data = std::make_shared<SkeletonData>(name);
  try {
    RigReader(data).Read(root);
  } catch (const RigFault& f) {
    return Engine::Fail(src + ": " + f.what());
  } catch (const Json::exception& e) {
    // Catches what the JSON library itself throws while the tree is walked, so that it becomes an
    // error result too.
    return Engine::Fail(src + ": " + e.what());
  }
  return data;
}

}  // namespace

SkeletonLoad SkeletonJson::Read(std::string_view json, std::string_view source) {
  Result<std::shared_ptr<SkeletonData>> data = ReadRig(json, std::string(source));
  if (!data) return data.error();
  // From here on the rig is shared as const, which closes it to further additions.
  return std::shared_ptr<const SkeletonData>(std::move(*data));
}

SkeletonLoad SkeletonJson::ReadFile(const std::string& path) {
  Result<std::string> text = ReadFileText(path);
  if (!text) return text.error();
  // The path doubles as the source, so it opens the messages and names a rig that has no name of
  // its own.
  return Read(*text, path);
}

// With a path bound to it, this fits SkeletonData::Fill, so a rig from WhenUsed can be read from
// its file on first use.
Result<> SkeletonJson::ReadFileInto(const std::string& path, SkeletonData& out) {
  Result<std::string> text = ReadFileText(path);
  if (!text) return text.error();
  return ReadInto(*text, path, out);
}

// The message names the file.
Result<std::string> SkeletonJson::ReadFileText(const std::string& path) {
  ReadResult read = ReadWholeFile(path, SkeletonJson::kLargestFile);
  if (read) return std::move(*read);
  // CannotRead leaves the switch for the general message at the end, which also serves a fault
  // that has no case here.
  switch (read.error().fault) {
    case ReadFault::Folder:
      return Engine::Fail(path + ": is a folder, not a rig");
    case ReadFault::TooLarge:
      return Engine::Fail(path + ": the rig is larger than " + std::to_string(SkeletonJson::kLargestFile / 1024) +
                  " KB, more than any rig needs");
    case ReadFault::Silent:
      return Engine::Fail(path + ": the rig did not come within " + std::to_string(kLongestRead.count() / 1000) +
                  " s (a pipe nobody writes to?)");
    case ReadFault::CannotOpen:
      return Engine::Fail(path + ": cannot be opened (" + read.reason() + ")");
    case ReadFault::CannotRead:
      break;
  }
  return Engine::Fail(path + ": cannot be read (" + read.reason() + ")");
}

// The rig is read into a separate object first, so on failure `out` keeps all it had.
Result<> SkeletonJson::ReadInto(std::string_view json, const std::string& source, SkeletonData& out) {
  Result<std::shared_ptr<SkeletonData>> data = ReadRig(json, source);
  if (!data) return data.error();
  // Replaces everything, the name and last error included, so references into the old lists no
  // longer hold. It may run inside the fill of `out`: Make has moved that function to a local, so
  // this assignment does not destroy it while it runs.
  out = std::move(**data);
  return Ok();
}

}  // namespace Engine
