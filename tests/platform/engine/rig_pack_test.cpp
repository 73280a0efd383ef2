// A rig read from the rig pack is the rig its JSON makes; a pack that no longer matches the JSON,
// or is damaged, is never trusted: the JSON is read instead, with its own messages.
#include "platform/engine/rig_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/skeleton_json.h"
#include "support/succeeds.h"
#include "support/temp_dir.h"

namespace {

using Engine::RigPack;
using Engine::SkeletonData;
using Engine::SkeletonJson;
namespace fs = std::filesystem;

// The reason a reading failed, empty when it succeeded.
std::string Why(const Engine::Result<>& read) { return read ? std::string() : read.reason(); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spill(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void ExpectSameRig(const SkeletonData& a, const SkeletonData& b) {
  EXPECT_EQ(a.name(), b.name());
  EXPECT_TRUE(a.bones() == b.bones());
  EXPECT_TRUE(a.slots() == b.slots());
  EXPECT_TRUE(a.animations() == b.animations());
  EXPECT_EQ(a.drawOrder(), b.drawOrder());
}

std::vector<std::string> ShippedRigs() {
  std::vector<std::string> rigs;
  for (const auto& entry : fs::directory_iterator(std::string(SPIRELEAP_SOURCE_DIR) + "/content/rigs"))
    if (entry.path().extension() == ".json") rigs.push_back(entry.path().string());
  std::sort(rigs.begin(), rigs.end());
  return rigs;
}

TEST(RigPackTest, EveryShippedRigReadFromThePackIsTheRigItsJsonMakes) {
  const std::string folder = std::string(SPIRELEAP_SOURCE_DIR) + "/content/rigs/";
  RigPack pack(folder + RigPack::kFileName);
  ASSERT_EQ(pack.problem(), "");
  const std::vector<std::string> rigs = ShippedRigs();
  ASSERT_GE(rigs.size(), 30u);
  for (const std::string& path : rigs) {
    SCOPED_TRACE(path);
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(pack.Holds(name, Slurp(path))) << "the pack was made from another text: spireleap pack-rigs";
    Engine::SkeletonLoad fromJson = SkeletonJson::ReadFile(path);
    ASSERT_TRUE(Succeeds(fromJson));
    SkeletonData fromPack;
    EXPECT_TRUE(Succeeds(pack.ReadFileInto(path, fromPack)));
    ExpectSameRig(fromPack, **fromJson);
  }
}

// Two rigs in a folder of their own, packed; each case then changes the rig, or the pack.
class RigPackTrustTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"hero_sword.json", "enemy_archer.json"}) {
      const std::string from = std::string(SPIRELEAP_SOURCE_DIR) + "/content/rigs/" + name;
      ASSERT_TRUE(fs::copy_file(from, dir.File(name)));
    }
    ASSERT_TRUE(Succeeds(RigPack::Write({dir.File("enemy_archer.json"), dir.File("hero_sword.json")}, PackPath())));
    ASSERT_TRUE(RigPack(PackPath()).Holds("hero_sword.json", Slurp(dir.File("hero_sword.json"))));
  }
  std::string PackPath() const { return dir.File(RigPack::kFileName); }
  // The rig of `path` as the pack reads it, which must be what the JSON reader makes of it.
  void ExpectAsTheJsonReads(const std::string& path) {
    SkeletonData fromPack, fromJson;
    const std::string packError = Why(RigPack(PackPath()).ReadFileInto(path, fromPack));
    EXPECT_EQ(packError, Why(SkeletonJson::ReadFileInto(path, fromJson)));
    if (packError.empty()) ExpectSameRig(fromPack, fromJson);
  }
  TestSupport::TempDir dir{"spireleap-rig-pack"};
};

// A byte of the file at `path` changed at `at` (counted from the end when negative).
void Flip(const std::string& path, long at) {
  std::string text = Slurp(path);
  const size_t i = at < 0 ? text.size() - static_cast<size_t>(-at) : static_cast<size_t>(at);
  text[i] = static_cast<char>(text[i] ^ 0x5A);
  Spill(path, text);
}

struct Change {
  const char* name;
  std::function<void(const std::string& folder)> apply;
  bool packUsable;  // the pack itself can still be read (only the one rig is not taken from it)
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class RigPackChangeTest : public RigPackTrustTest, public testing::WithParamInterface<Change> {};

TEST_P(RigPackChangeTest, TheRigIsReadAsItsJsonMakesIt) {
  GetParam().apply(dir.path());
  const std::string hero = dir.File("hero_sword.json");
  EXPECT_FALSE(RigPack(PackPath()).Holds("hero_sword.json", Slurp(hero)));
  EXPECT_EQ(RigPack(PackPath()).problem().empty(), GetParam().packUsable) << RigPack(PackPath()).problem();
  ExpectAsTheJsonReads(hero);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RigPackChangeTest,
    testing::Values(
        // The rig moved on since the pack was made: a key's value, the same size.
        Change{"RigChangedInPlace",
               [](const std::string& d) {
                 std::string text = Slurp(d + "/hero_sword.json");
                 const size_t at = text.find("1.18");
                 ASSERT_NE(at, std::string::npos);
                 text.replace(at, 4, "1.19");
                 Spill(d + "/hero_sword.json", text);
               },
               true},
        Change{"RigGrown", [](const std::string& d) { std::ofstream(d + "/hero_sword.json", std::ios::app) << "\n"; },
               true},
        // The rig is now one the JSON reader refuses: its message, not the packed rig.
        Change{"RigBroken",
               [](const std::string& d) {
                 std::string text = Slurp(d + "/hero_sword.json");
                 text.replace(text.find("\"bones\""), 7, "\"bonez\"");
                 Spill(d + "/hero_sword.json", text);
               },
               true},
        Change{"RigCutShort", [](const std::string& d) { fs::resize_file(d + "/hero_sword.json", 100); }, true},
        // The pack damaged where the hero's body lies (the bodies follow the directory, the hero's
        // last), or where its directory names it, or cut short, or missing, or not a pack.
        Change{"BodyDamaged", [](const std::string& d) { Flip(d + "/" + RigPack::kFileName, -40); }, true},
        Change{"EntryNameDamaged",
               [](const std::string& d) {
                 std::string text = Slurp(d + "/" + RigPack::kFileName);
                 text.replace(text.find("hero_sword.json"), 4, "hera");
                 Spill(d + "/" + RigPack::kFileName, text);
               },
               true},
        Change{"PackCutShort",
               [](const std::string& d) {
                 const std::string pack = d + "/" + RigPack::kFileName;
                 fs::resize_file(pack, fs::file_size(pack) / 2);
               },
               false},
        Change{"PackMissing", [](const std::string& d) { fs::remove(d + "/" + RigPack::kFileName); }, false},
        Change{"PackOfAnotherForm", [](const std::string& d) { Flip(d + "/" + RigPack::kFileName, 3); }, false},
        Change{"PackIsAFolder",
               [](const std::string& d) {
                 fs::remove(d + "/" + RigPack::kFileName);
                 fs::create_directory(d + "/" + RigPack::kFileName);
               },
               false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RigPackTrustTest, AMissingRigIsReportedAsTheJsonReaderReportsIt) {
  fs::remove(dir.File("hero_sword.json"));
  ExpectAsTheJsonReads(dir.File("hero_sword.json"));
  SkeletonData rig;
  EXPECT_NE(Why(RigPack(PackPath()).ReadFileInto(dir.File("hero_sword.json"), rig)), "");
}

TEST_F(RigPackTrustTest, TheOtherRigsStillComeFromThePack) {
  Flip(dir.File("hero_sword.json"), -5);
  EXPECT_TRUE(RigPack(PackPath()).Holds("enemy_archer.json", Slurp(dir.File("enemy_archer.json"))));
  ExpectAsTheJsonReads(dir.File("enemy_archer.json"));
}

// A rig of `count` bones in a chain, and other rigs just past one of the caps.
SkeletonData Bones(size_t count) {
  SkeletonData rig("many");
  for (size_t i = 0; i < count; ++i) rig.AddBone(Engine::BoneData("b" + std::to_string(i), static_cast<int>(i) - 1));
  return rig;
}

struct Cap {
  const char* name;
  std::function<SkeletonData()> make;
};

void PrintTo(const Cap& c, std::ostream* os) { *os << c.name; }

class RigPackCapTest : public testing::TestWithParam<Cap> {};

TEST_P(RigPackCapTest, APackedRigPastACapIsRefused) {
  const std::string body = RigPack::Encode(GetParam().make(), "rig.json");
  const Engine::Result<SkeletonData> out = RigPack::Decode(body, "rig.json");
  ASSERT_FALSE(out);
  EXPECT_NE(out.reason().find("rig.json"), std::string::npos) << out.reason();
}

INSTANTIATE_TEST_SUITE_P(
    Caps, RigPackCapTest,
    testing::Values(Cap{"Bones", [] { return Bones(SkeletonJson::kMostBones + 1); }},
                    Cap{"Slots",
                        [] {
                          SkeletonData rig = Bones(1);
                          for (size_t i = 0; i <= SkeletonJson::kMostSlots; ++i)
                            rig.AddSlot(Engine::SlotData("s" + std::to_string(i), 0));
                          return rig;
                        }},
                    Cap{"Shapes",
                        [] {
                          SkeletonData rig = Bones(1);
                          Engine::SlotData slot("s", 0);
                          slot.shapes.resize(SkeletonJson::kMostShapes + 1);
                          rig.AddSlot(slot);
                          return rig;
                        }},
                    Cap{"Animations",
                        [] {
                          SkeletonData rig = Bones(1);
                          for (size_t i = 0; i <= SkeletonJson::kMostAnimations; ++i)
                            rig.AddAnimation(Engine::Animation("a" + std::to_string(i), 1));
                          return rig;
                        }},
                    Cap{"Keys",
                        [] {
                          SkeletonData rig = Bones(1);
                          Engine::Animation a("a", 1);
                          a.Bone(0).rotate.resize(SkeletonJson::kMostKeys + 1);
                          rig.AddAnimation(a);
                          return rig;
                        }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RigPackTest, ACutBodyIsRefused) {
  SkeletonData rig = Bones(3);
  rig.AddSlot(Engine::SlotData("s", 1));
  const std::string body = RigPack::Encode(rig, "rig.json");
  const Engine::Result<SkeletonData> out = RigPack::Decode(body, "rig.json");
  ASSERT_TRUE(Succeeds(out));
  ExpectSameRig(*out, rig);
  for (size_t cut : {size_t{0}, size_t{1}, body.size() / 2, body.size() - 1})
    EXPECT_FALSE(RigPack::Decode(std::string_view(body).substr(0, cut), "rig.json")) << cut;
  EXPECT_FALSE(RigPack::Decode(body + "x", "rig.json"));
}

}  // namespace
