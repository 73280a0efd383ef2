/*
 * Tests 2D rigs from the file to the pose. SkeletonJson reads a rig into SkeletonData, which holds
 * bones, slots and animations and can also be built in code or filled on first use; Skeleton then
 * poses that shared data and works out world transforms. The reading tests use a good rig, tables
 * of faulty texts and files that are not rigs, and compare the reasons given. The last part checks
 * keyframe sampling and poses with numbers that can be worked out by hand. After a bone or the
 * flip is changed, UpdateWorldTransform must run before world positions are read.
 */
#include "platform/engine/skeleton.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/skeleton_json.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// Ends in a slash, so file names are appended to it directly.
const std::string kDataDir = std::string(SPIRELEAP_SOURCE_DIR) + "/tests/platform/engine/data/";

// Reads the file again on each call, so callers get separate copies. It uses EXPECT because ASSERT
// needs a function that returns void; after a failure it returns null, and callers that go on to
// use the rig in detail assert on it first.
std::shared_ptr<const SkeletonData> Fighter() {
  SkeletonLoad load = SkeletonJson::ReadFile(kDataDir + "fighter.json");
  EXPECT_TRUE(load) << (load ? "" : load.reason());
  return load ? *load : nullptr;
}

// The tolerance absorbs float rounding from the sines and cosines of the rotations, which rarely
// give exact values.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(SkeletonJsonTest, ReadsBonesSlotsShapesAndAnimations) {
  auto data = Fighter();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name(), "fighter");
  ASSERT_EQ(data->bones().size(), 5u);
  // Bones refer to their parent by index into bones(), the same index that FindBone returns.
  EXPECT_EQ(data->bones()[data->FindBone("head")].parent, data->FindBone("torso"));
  const BoneData& arm = data->bones()[data->FindBone("arm")];
  EXPECT_EQ(arm.rotation, -90);
  EXPECT_EQ(arm.scaleX, 2);
  EXPECT_EQ(arm.scaleY, 1);

  // Draw order: shadow (-1), body (0), face (1, its list place), blade (2).
  std::vector<std::string> order;
  // drawOrder holds indices into slots(), so the slots keep their own places and this list alone
  // says what is drawn first.
  for (int i : data->drawOrder()) order.push_back(data->slots()[i].name);
  EXPECT_EQ(order, (std::vector<std::string>{"shadow", "body", "face", "blade"}));

  const SlotData& body = data->slots()[data->FindSlot("body")];
  ASSERT_EQ(body.shapes.size(), 1u);
  EXPECT_EQ(body.shapes[0].kind, ShapeKind::Rect);
  EXPECT_FLOAT_EQ(body.shapes[0].cornerRadius, 0.1f);
  EXPECT_EQ(body.shapes[0].fill, Color::Hex(0x3366cc));
  EXPECT_FLOAT_EQ(body.shapes[0].outlineWidth, 0.03f);
  const SlotData& face = data->slots()[data->FindSlot("face")];
  EXPECT_EQ(face.color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(face.shapes[0].kind, ShapeKind::Ellipse);
  ExpectNear(face.shapes[0].size, {0.5f, 0.5f});
  const SlotData& blade = data->slots()[data->FindSlot("blade")];
  EXPECT_EQ(blade.shapes[0].kind, ShapeKind::Capsule);
  EXPECT_FLOAT_EQ(blade.shapes[0].size.x, 0.08f);
  EXPECT_EQ(blade.shapes[1].kind, ShapeKind::Polygon);
  // The alpha comes from a byte, 128 of 255, or about 0.502, and not exactly one half.
  EXPECT_NEAR(blade.shapes[1].fill.a, 128 / 255.0f, 1e-6);

  const Animation* attack = data->FindAnimation("attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_FLOAT_EQ(attack->duration, 0.5f);
  ASSERT_EQ(attack->events.size(), 2u);
  EXPECT_EQ(attack->events[0].name, "attack");  // kept in time order
  EXPECT_EQ(attack->events[0].intValue, 3);
  EXPECT_FLOAT_EQ(attack->events[0].floatValue, 1.5f);
  EXPECT_EQ(attack->events[0].stringValue, "slash");
  EXPECT_FLOAT_EQ(data->FindAnimation("pose")->duration, 0.5f);  // from its last key
  EXPECT_EQ(data->FindAnimation("walk"), nullptr);
}

// One faulty rig text and the fragment that its message must contain. The fragment includes the
// path to the fault, so a message with the right words at the wrong place fails.
struct RigFaultCase {
  const char* name;
  std::string json;
  const char* expected;  // fragment of the message, with the place
};

// `count` copies of `item` ("{i}" is the copy's number), comma-separated.
std::string Many(int count, const std::string& item) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    std::string one = item;
    // Searches from the start after each replacement. This ends because the digits put in can
    // never form another "{i}".
    for (size_t at = one.find("{i}"); at != std::string::npos; at = one.find("{i}"))
      one.replace(at, 3, std::to_string(i));
    // The separator goes before each copy but the first, since a trailing comma would itself be
    // bad JSON.
    list += (i ? ", " : "") + one;
  }
  return list;
}

// A rig of one bone and one slot with the given animations.
std::string WithAnimations(const std::string& animations) {
  // The text must be valid up to the animations, so that the fault under test is the first one
  // met. In TooManyKeys two animations of 40000 keys each are passed in: the first stays under
  // 65536, and the second brings the total to 80000, so the message names a1.
  return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], "animations": {)" + animations +
         "}}";
}

class SkeletonJsonFaultTest : public testing::TestWithParam<RigFaultCase> {};

TEST_P(SkeletonJsonFaultTest, ReportsWhereTheFaultIs) {
  const RigFaultCase c = GetParam();
  SkeletonLoad load = SkeletonJson::Read(c.json, "test-rig");
  // Stops here if the rig was read after all, because there would be no reason to look at.
  ASSERT_FALSE(load);
  EXPECT_NE(load.reason().find(c.expected), std::string::npos) << load.reason();
  // rfind with position 0 matches at the very start or not at all, so this asks whether the reason
  // begins with the name given to Read.
  EXPECT_EQ(load.reason().rfind("test-rig: ", 0), 0u) << load.reason();
}

// The count cases sit just past their limits: 257 bones against 256, and two slots of 2049 shapes,
// 4098 in all, against 4096. Each of those slots alone would pass, so the shapes are summed over
// the rig. The number cases differ too: 1e999 does not even fit a double and is bad JSON, while
// 1e39 fits a double but is past the float range of about 3.4e38 and gets a message with its
// place.
INSTANTIATE_TEST_SUITE_P(
    Faults, SkeletonJsonFaultTest,
    testing::Values(
        RigFaultCase{"BadJson", "{\n \"bones\": [\n  {\"name\": \"root\",}\n ]\n}", "line 3"},
        RigFaultCase{"NoBones", R"({"slots": []})", "(top): missing \"bones\""},
        RigFaultCase{"UnknownParent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})",
                     "bones[1].parent: unknown bone \"torso\""},
        RigFaultCase{"ParentListedLater", R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
                     "bones[0].parent: unknown bone \"root\""},
        RigFaultCase{"TwinBones", R"({"bones": [{"name": "root"}, {"name": "root"}]})",
                     "bones[1].name: bone \"root\" is defined twice"},
        RigFaultCase{"NumberAsText", R"({"bones": [{"name": "root", "x": "left"}]})", "bones[0].x: expected a number"},
        RigFaultCase{"MisspeltMember", R"({"bones": [{"name": "root", "roation": 5}]})",
                     "bones[0].roation: unknown member"},
        RigFaultCase{"SlotOnUnknownBone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hand"}]})",
                     "slots[0].bone: unknown bone \"hand\""},
        RigFaultCase{"BadColour",
                     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "#12345"}]})",
                     "slots[0].color: expected a colour"},
        RigFaultCase{"UnknownShape",
                     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
                          "shapes": [{"type": "star"}]}]})",
                     "slots[0].shapes[0].type: unknown shape \"star\""},
        RigFaultCase{"ThinPolygon",
                     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
                          "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]}]})",
                     "slots[0].shapes[0].points: a polygon needs at least 3 points"},
        RigFaultCase{"AnimatesUnknownBone",
                     R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"leg": {"rotate": [
                          {"time": 0, "angle": 1}]}}}}})",
                     "animations.run.bones.leg: unknown bone \"leg\""},
        RigFaultCase{"KeysOutOfOrder",
                     R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate": [
                          {"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}}}})",
                     "animations.run.bones.root.rotate[1].time: key times must not decrease"},
        RigFaultCase{"UnknownCurve",
                     R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"translate": [
                          {"time": 0, "x": 1, "curve": "bouncy"}]}}}}})",
                     "animations.run.bones.root.translate[0].curve: unknown curve \"bouncy\""},
        RigFaultCase{"EventAfterTheEnd",
                     R"({"bones": [{"name": "root"}], "animations": {"hit": {"duration": 0.3,
                          "events": [{"name": "end", "time": 0.5}]}}})",
                     "animations.hit.duration: a key or event lies after the end"},
        RigFaultCase{"AlphaOutOfRange",
                     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
                        "animations": {"fade": {"slots": {"s": {"alpha": [{"time": 0, "alpha": 2}]}}}}})",
                     "animations.fade.slots.s.alpha[0].alpha: alpha lies in 0..1"},
        RigFaultCase{"NumberTooLargeForAnyType", R"({"bones": [{"name": "root", "x": 1e999}]})", "bad JSON"},
        RigFaultCase{"NumberTooLargeForAFloat", R"({"bones": [{"name": "root", "x": 1e39}]})",
                     "bones[0].x: the number is too large"},
        RigFaultCase{"DrawOrderPastAnyInt",
                     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "order": 3e9}]})",
                     "slots[0].order: expected a whole number from -1000000 to 1000000"},
        RigFaultCase{"EventValuePastAnyInt",
                     R"({"bones": [{"name": "root"}], "animations": {"hit": {"events": [
                          {"name": "end", "time": 0, "int": -1e12}]}}})",
                     "animations.hit.events[0].int: expected a whole number from -1000000 to 1000000"},
        RigFaultCase{"EventWithoutName",
                     R"({"bones": [{"name": "root"}], "animations": {"hit": {"events": [{"time": 0}]}}})",
                     "animations.hit.events[0]: missing \"name\""},
        // Past what a rig may hold: refused before the rest is read.
        RigFaultCase{"TooManyBones", R"({"bones": [)" + Many(257, R"({"name": "b{i}"})") + "]}",
                     "bones: holds 257 bones; a rig may have at most 256"},
        RigFaultCase{
            "TooManySlots",
            R"({"bones": [{"name": "root"}], "slots": [)" + Many(257, R"({"name": "s{i}", "bone": "root"})") + "]}",
            "slots: holds 257 slots; a rig may have at most 256"},
        RigFaultCase{"TooManyShapes",
                     R"({"bones": [{"name": "root"}], "slots": [)" +
                         Many(2, R"({"name": "s{i}", "bone": "root", "shapes": [)" +
                                     Many(2049, R"({"type": "circle", "radius": 1})") + "]}") +
                         "]}",
                     "slots[1].shapes: holds 4098 shapes in all; a rig may have at most 4096"},
        RigFaultCase{"TooManyAnimations", WithAnimations(Many(257, R"("a{i}": {})")),
                     "animations: holds 257 animations; a rig may have at most 256"},
        RigFaultCase{"TooManyKeys",
                     WithAnimations(Many(2, R"("a{i}": {"bones": {"root": {"rotate": [)" +
                                                Many(40000, R"({"time": 0, "angle": 0})") + "]}}}")),
                     "animations.a1.bones.root.rotate: the rig holds more than 65536 keys and events in all"},
        RigFaultCase{"TooManyEvents",
                     WithAnimations(R"("a": {"slots": {"s": {"alpha": [)" + Many(40000, R"({"time": 0, "alpha": 1})") +
                                    R"(]}}, "events": [)" + Many(40000, R"({"name": "e", "time": 0})") + "]}"),
                     "animations.a.events: the rig holds more than 65536 keys and events in all"}),
    [](const testing::TestParamInfo<RigFaultCase>& test) { return std::string(test.param.name); });

TEST(SkeletonJsonTest, FileFaultsNameTheFileAndTheLine) {
  SkeletonLoad broken = SkeletonJson::ReadFile(kDataDir + "broken_rig.json");
  ASSERT_FALSE(broken);
  // Faults of syntax are reported by line, as no path to a member exists yet.
  EXPECT_NE(broken.reason().find("broken_rig.json: line 5"), std::string::npos) << broken.reason();
  SkeletonLoad missing = SkeletonJson::ReadFile(kDataDir + "no_such_rig.json");
  ASSERT_FALSE(missing);
  // A file that cannot be opened gives a reason as well, so callers handle it like any other
  // failed load.
  EXPECT_NE(missing.reason().find("no_such_rig.json: cannot be opened"), std::string::npos) << missing.reason();
}

// A rig file that is not a file of text a rig could be: refused with the file named, never
// read without end or waited for.
struct RigFileCase {
  const char* name;
  // Creates whatever the case needs and returns the path to read, which need not be the path it
  // was given: the device case ignores it.
  std::function<std::string(const std::string&)> make;  // given a free path, gives the rig's path
  const char* expected;
};

class SkeletonFileFaultTest : public testing::TestWithParam<RigFileCase> {};

TEST_P(SkeletonFileFaultTest, NamesTheFile) {
  // Must outlive both reads below, since the rig's path lies inside this folder.
  TestSupport::TempDir dir("spireleap-rig");
  const std::string path = GetParam().make(dir.File("rig.json"));
  SkeletonLoad load = SkeletonJson::ReadFile(path);
  ASSERT_FALSE(load);
  EXPECT_EQ(load.reason().rfind(path + ": " + GetParam().expected, 0), 0u) << load.reason();
  // A rig with a known name, to show that a failed ReadFileInto leaves its target as it was.
  SkeletonData into("kept");
  const Result<> read = SkeletonJson::ReadFileInto(path, into);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.reason().rfind(path + ": " + GetParam().expected, 0), 0u);
  EXPECT_EQ(into.name(), "kept");
}

// The endless device has no end to reach, so the reader has to stop by the amount it has read,
// with the same message as for a large file.
INSTANTIATE_TEST_SUITE_P(Files, SkeletonFileFaultTest,
                         testing::Values(RigFileCase{"EndlessDevice",
                                                     [](const std::string&) { return std::string("/dev/zero"); },
                                                     "the rig is larger than 1024 KB"},
                                         RigFileCase{"LargerThanAnyRig",
                                                     [](const std::string& path) {
                                                       // The temporary stream is closed at the end of this
                                                       // statement, so the file exists with its one byte
                                                       // before it is resized.
                                                       std::ofstream(path) << "{";
                                                       // Grows the file to 40 MB, forty times the limit of
                                                       // 1024 KB, without writing that much data.
                                                       std::filesystem::resize_file(path, 40 * 1024 * 1024);  // sparse
                                                       return path;
                                                     },
                                                     "the rig is larger than 1024 KB"},
                                         RigFileCase{"PipeNobodyWritesTo",
                                                     [](const std::string& path) {
                                                       // Opening a pipe for reading normally blocks until
                                                       // somebody opens it for writing, so without a time
                                                       // limit the test would hang. The test reads each
                                                       // path twice, so this case waits for the limit two
                                                       // times.
                                                       mkfifo(path.c_str(), 0600);
                                                       return path;
                                                     },
                                                     "the rig did not come within 5 s"},
                                         RigFileCase{"Folder",
                                                     [](const std::string& path) {
                                                       std::filesystem::create_directory(path);
                                                       return path;
                                                     },
                                                     "is a folder, not a rig"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SkeletonDataTest, CodeBuiltRigsRefuseBadReferencesWithALoggedReason) {
  LogCapture log;
  SkeletonData data("built");
  EXPECT_EQ(data.AddBone({"root"}), 0);
  // Parent 3 does not exist when only "root" has been added. A refused bone returns -1, where a
  // good one returns its index, 0 for the first.
  EXPECT_EQ(data.AddBone({"arm", 3}), -1);
  EXPECT_TRUE(log.Contains("Skeleton \"built\": bone \"arm\" names a parent that is not defined before it"));
  // Slots follow the same rule: bone 7 does not exist, so the slot is refused and logged.
  EXPECT_EQ(data.AddSlot({"s", 7}), -1);
  Animation late;
  late.name = "late";
  late.duration = 0.5f;
  // The key at 0.75 lies after the duration of 0.5, which is the fault that AddAnimation must
  // find. The reason names the bone, the timeline and the number of the key.
  late.Bone(0).rotate.push_back({0.75f, 10});
  EXPECT_FALSE(data.AddAnimation(late));
  EXPECT_NE(data.lastError().find("animation \"late\": bone \"root\" rotate key 0"), std::string::npos)
      << data.lastError();
  // One error for each refusal: the bone, the slot and the animation. The two checks after it show
  // that what was refused left nothing behind.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(data.bones().size(), 1u);
  EXPECT_TRUE(data.animations().empty());
}

// Every way of looking at a rig made when used makes it first, and only once.
TEST(SkeletonDataTest, ARigMadeWhenUsedIsMadeByTheFirstLookOfAnyKindAndOnlyOnce) {
  // One way of looking at a rig, with a name for the failure messages.
  struct Look {
    const char* name;
    std::function<void(const SkeletonData&)> look;
  };
  // Each entry is used as the very first look at a fresh rig, so an accessor that forgot to fill
  // the rig would fail in its own turn. The "name" entry expects "fighter" and not "not yet",
  // because filling the rig replaces the name it was created with.
  const Look looks[] = {
      {"name", [](const SkeletonData& d) { EXPECT_EQ(d.name(), "fighter"); }},
      {"bones", [](const SkeletonData& d) { EXPECT_EQ(d.bones().size(), Fighter()->bones().size()); }},
      {"slots", [](const SkeletonData& d) { EXPECT_EQ(d.slots().size(), Fighter()->slots().size()); }},
      {"animations", [](const SkeletonData& d) { EXPECT_NE(d.animations().size(), 0u); }},
      {"drawOrder", [](const SkeletonData& d) { EXPECT_EQ(d.drawOrder(), Fighter()->drawOrder()); }},
      {"FindBone", [](const SkeletonData& d) { EXPECT_GE(d.FindBone("root"), 0); }},
      {"FindSlot", [](const SkeletonData& d) { EXPECT_GE(d.FindSlot(Fighter()->slots()[0].name), 0); }},
      {"FindAnimation", [](const SkeletonData& d) { EXPECT_NE(d.FindAnimation("attack"), nullptr); }},
      {"lastError", [](const SkeletonData& d) { EXPECT_EQ(d.lastError(), ""); }},
  };
  for (const Look& l : looks) {
    // Adds the entry's name to failures inside this pass, which would otherwise all point at the
    // same lines.
    SCOPED_TRACE(l.name);
    // Declared before the rig, because the fill function holds a reference to it and counts its
    // own runs there.
    int made = 0;
    auto rig = SkeletonData::WhenUsed("not yet", [&made](SkeletonData& self) {
      ++made;
      return SkeletonJson::ReadFileInto(kDataDir + "fighter.json", self);
    });
    // Creating the rig must not run the fill; only a look may.
    EXPECT_EQ(made, 0);
    l.look(*rig);
    EXPECT_EQ(made, 1);
    // These looks are of other kinds than most entries used, and the count after them must still
    // be 1.
    EXPECT_EQ(rig->bones().size(), Fighter()->bones().size());
    EXPECT_EQ(rig->FindAnimation("attack")->duration, Fighter()->FindAnimation("attack")->duration);
    EXPECT_EQ(made, 1);
  }
}

TEST(SkeletonDataTest, ARigThatCannotBeMadeKeepsWhyAndWhatTheFillLeft) {
  LogCapture log;
  auto rig = SkeletonData::WhenUsed("broken", [](SkeletonData& self) {
    Result<> read = SkeletonJson::ReadFileInto(kDataDir + "broken_rig.json", self);
    // Added after the failed read, to show that what the fill leaves behind is kept even though it
    // returns an error.
    self.AddBone({"root"});
    return read;
  });
  // This first look runs the fill, which reads the broken file and then adds the one bone.
  EXPECT_EQ(rig->bones().size(), 1u);
  // The failed read did not replace the name, so the one given to WhenUsed stays, unlike after a
  // good read.
  EXPECT_EQ(rig->name(), "broken");
  // The reason returned by the fill becomes lastError; the AddBone that succeeded in between does
  // not clear it.
  EXPECT_NE(rig->lastError().find("broken_rig.json: line 5"), std::string::npos) << rig->lastError();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the fill decides what to log";
}

// A curve for the first key, a time to sample at and the value expected there.
struct SampleCase {
  KeyCurve curve;
  float time;
  float expected;
};

class TimelineSampleTest : public testing::TestWithParam<SampleCase> {};

TEST_P(TimelineSampleTest, InterpolatesByTheCurveOfTheEarlierKey) {
  const SampleCase c = GetParam();
  // The first key holds 10 at 0.5 and the second 20 at 1.5, so time 1 is exactly halfway. The
  // curve of a key shapes the stretch up to the next key, and so the one on the last key plays no
  // part.
  std::vector<Keyframe<float>> keys{{0.5f, 10, c.curve}, {1.5f, 20, {}}};
  EXPECT_NEAR(Sample(keys, c.time), c.expected, 1e-4);
}

// Outside the keys the nearest value holds: 10 at time 0 and 20 at time 2. Halfway, linear gives
// 15, InQuad 10 + 10 * 0.25 = 12.5 and OutQuad 10 + 10 * 0.75 = 17.5. A stepped key keeps 10 up to
// 1.49 and gives way at 1.5, so the time of a key belongs to that key.
INSTANTIATE_TEST_SUITE_P(Curves, TimelineSampleTest,
                         testing::Values(SampleCase{{}, 0, 10}, SampleCase{{}, 1, 15}, SampleCase{{}, 2, 20},
                                         SampleCase{KeyCurve::Stepped(), 1.49f, 10},
                                         SampleCase{KeyCurve::Stepped(), 1.5f, 20},
                                         SampleCase{KeyCurve::Eased(Ease::InQuad), 1, 12.5f},
                                         SampleCase{KeyCurve::Eased(Ease::OutQuad), 1, 17.5f}));

TEST(SkeletonTest, WorldTransformsFollowTheParents) {
  auto data = Fighter();
  ASSERT_TRUE(data);
  // The constructor already works out the setup pose: the positions below are read before any call
  // to UpdateWorldTransform.
  Skeleton skeleton(data);
  const int head = data->FindBone("head"), arm = data->FindBone("arm"), torso = data->FindBone("torso");
  ExpectNear(skeleton.boneWorld(head).Apply({0, 0}), {0, 2.3f});
  // The arm sits at (0.3, 2.1), turned -90 degrees and stretched twice along its x, which
  // therefore points down.
  ExpectNear(skeleton.boneWorld(arm).Apply({0.5f, 0}), {0.3f, 1.1f});
  // One unit along the arm is stretched to 2 and points down, so the point lies at 2.1 - 2 = 0.1,
  // with x unchanged.
  ExpectNear(skeleton.boneWorld(arm).Apply({1, 0}), {0.3f, 0.1f});

  // The head sits 0.8 above the torso, which is at height 2.3 - 0.8 = 1.5. A quarter turn to the
  // left carries the offset (0, 0.8) to (-0.8, 0), which puts the head at (-0.8, 1.5).
  skeleton.bones()[torso].rotation = 90;  // the head swings to the left of the hips
  // The rotation above changes the local pose alone; boneWorld gives the new place after this
  // call.
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.boneWorld(head).Apply({0, 0}), {-0.8f, 1.5f});

  // Mirrors the whole figure about x = 0: the head goes from -0.8 to 0.8 and keeps its height.
  skeleton.setFlipX(true);
  skeleton.UpdateWorldTransform();
  EXPECT_TRUE(skeleton.flipX());
  ExpectNear(skeleton.boneWorld(head).Apply({0, 0}), {0.8f, 1.5f});

  // Puts the bones back as the rig defines them, undoing the turn of the torso. The expected x is
  // 0, so the flip makes no difference to this check.
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.boneWorld(head).Apply({0, 0}), {0, 2.3f});
}

TEST(SkeletonTest, SlotsComeInDrawOrderTintedByTheSkeleton) {
  auto data = Fighter();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Multiplies into the alpha of each slot's tint. The face has the colour (1, 0.5, 0.25, 1), so
  // its alpha becomes 1 * 0.5 = 0.5 while red, green and blue stay as they are.
  skeleton.setAlpha(0.5f);
  std::vector<std::string> names;
  Color faceTint;
  // The callback gets the slot's data together with the tint worked out for this skeleton, so the
  // colour in the shared data is left alone.
  skeleton.ForEachSlot([&](const SlotView& s) {
    names.push_back(s.data.name);
    if (s.data.name == "face") faceTint = s.tint;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"shadow", "body", "face", "blade"}));
  EXPECT_EQ(faceTint, (Color{1, 0.5f, 0.25f, 0.5f}));
}

TEST(SkeletonTest, AnEmptySkeletonHasNothingAndDoesNotCrash) {
  // Built without any data, so updating and walking the slots must both cope with having no rig
  // behind them.
  Skeleton skeleton;
  skeleton.UpdateWorldTransform();
  int slots = 0;
  skeleton.ForEachSlot([&](const SlotView&) { ++slots; });
  EXPECT_EQ(slots, 0);
  EXPECT_TRUE(skeleton.bones().empty());
}

}  // namespace
