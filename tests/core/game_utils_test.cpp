/*
 * Checks the game's helpers for stat texts, short numbers, the pointer and the network. A stat
 * text is one leading character, the operator, followed by a signed 32-bit number: Symbol reads
 * the first part, Stat the second, and ApplyStat uses both on a base value. The tables pin down
 * rounding, wrapping and malformed text. The pointer tests build a world with a camera, push a
 * pointer move and step the world before they ask for positions or the nearest floor.
 */
#include "core/game_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/stat_error.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using Core::GameUtils;
using Core::StatParseError;

namespace {

// A base value, the text applied to it and the result.
struct ApplyCase {
  int base;
  const char* stat;
  int expected;
};

class ApplyStatTest : public testing::TestWithParam<ApplyCase> {};

// The number may carry its own sign after the operator: "--3" on 10 is 10 - (-3) = 13. Blanks
// around the number are accepted, as in "+ 5\t".
TEST_P(ApplyStatTest, AppliesTheTextInWrapping32BitArithmetic) {
  const ApplyCase& c = GetParam();
  EXPECT_EQ(GameUtils::ApplyStat(c.base, c.stat), c.expected) << c.base << " with " << c.stat;
}

// Division drops the fraction, so -7 by 2 is -3, and dividing by zero gives 0. An unknown operator
// leaves the base alone, even if no number follows. Results keep their low 32 bits: 65536 times
// 65536 is 2^32 and becomes 0, and INT_MAX times 2 is 4294967294 and becomes -2. INT_MIN divided
// by -1 wraps back to INT_MIN.
INSTANTIATE_TEST_SUITE_P(Table, ApplyStatTest,
                         testing::Values(ApplyCase{7, "÷2", 3}, ApplyCase{-7, "÷2", -3}, ApplyCase{5, "÷0", 0},
                                         ApplyCase{5, "÷-1", -5}, ApplyCase{10, "--3", 13}, ApplyCase{4, "×-2", -8},
                                         ApplyCase{10, "+12", 22}, ApplyCase{10, "-12", -2}, ApplyCase{10, "+ 5\t", 15},
                                         ApplyCase{10, "+ -3", 7}, ApplyCase{10, "x2", 10},
                                         ApplyCase{10, "?not a number", 10}, ApplyCase{10, "é5", 10},
                                         ApplyCase{INT_MAX, "+1", INT_MIN}, ApplyCase{INT_MIN, "-1", INT_MAX},
                                         ApplyCase{INT_MIN, "÷-1", INT_MIN}, ApplyCase{INT_MIN, "×-1", INT_MIN},
                                         ApplyCase{65536, "×65536", 0}, ApplyCase{INT_MAX, "×2", -2},
                                         ApplyCase{0, "+-2147483648", INT_MIN},
                                         ApplyCase{-1, "--2147483648", INT_MAX}));

class ApplyStatFailureTest : public testing::TestWithParam<const char*> {};

TEST_P(ApplyStatFailureTest, AKnownOperatorWithoutANumberFailsNamingTheText) {
  // Kept as a string, so that the error's text can be compared by content.
  std::string text = GetParam();
  try {
    GameUtils::ApplyStat(1, text);
    FAIL() << "no error for " << text;
  } catch (const StatParseError& e) {
    EXPECT_EQ(e.text(), text);
    // The message must quote the whole text, so that a bad stat can be found from the log alone.
    EXPECT_NE(std::string(e.what()).find("\"" + text + "\""), std::string::npos) << e.what();
  }
}

// Numbers one past either end of the 32-bit range fail instead of wrapping; wrapping applies to
// the result alone. A blank between sign and digits, or a second number, fails too. The last entry
// is a lone lead byte, which is not a complete UTF-8 character.
INSTANTIATE_TEST_SUITE_P(Table, ApplyStatFailureTest,
                         testing::Values("", "+", "-", "×", "÷", "+abc", "×2147483648", "--2147483649", "+1.5", "+- 3",
                                         "+1 2", "÷--2", "\xD7"));

struct StatCase {
  const char* stat;
  int expected;
};

class StatTest : public testing::TestWithParam<StatCase> {};

// The first character is dropped whatever it is: "x2" reads as 2 here, although ApplyStat ignores
// it, and in "  5" the first blank takes the operator's place. Leading zeros do not make a number
// octal.
TEST_P(StatTest, ReadsTheNumberAfterTheFirstCharacter) {
  EXPECT_EQ(GameUtils::Stat(GetParam().stat), GetParam().expected) << GetParam().stat;
}

INSTANTIATE_TEST_SUITE_P(Table, StatTest,
                         testing::Values(StatCase{"+12", 12}, StatCase{"÷2", 2}, StatCase{"--3", -3},
                                         StatCase{"×-2", -2}, StatCase{"x2", 2}, StatCase{"++7", 7},
                                         StatCase{"+\t42 ", 42}, StatCase{"+007", 7}, StatCase{"  5", 5},
                                         StatCase{"+2147483647", INT_MAX}, StatCase{"--2147483648", INT_MIN}));

TEST(StatTest, TextsWithoutANumberFail) {
  // The number must fill the rest of the text, so a trailing letter fails, and "+0x10" is not read
  // as hexadecimal.
  for (const char* text : {"", "+", "+-", "+ ", "+2147483648", "--2147483649", "-1a", "+0x10", "ab"})
    EXPECT_THROW(GameUtils::Stat(text), StatParseError) << text;
}

TEST(SymbolTest, IsTheFirstCodePointEvenWhenItTakesTwoBytes) {
  EXPECT_EQ(GameUtils::Symbol("×3"), "×");
  // size() counts bytes, and the multiplication sign takes two in UTF-8.
  EXPECT_EQ(GameUtils::Symbol("×3").size(), 2u);
  EXPECT_EQ(GameUtils::Symbol("÷2"), "÷");
  EXPECT_EQ(GameUtils::Symbol("+12"), "+");
  EXPECT_EQ(GameUtils::Symbol("x2"), "x");
  EXPECT_EQ(GameUtils::Symbol("-"), "-");
  EXPECT_THROW(GameUtils::Symbol(""), StatParseError);
  EXPECT_THROW(GameUtils::Symbol("\xC3"), StatParseError);  // a lead byte cut short
}

// The digit stands in a literal of its own because a hex escape takes in as many hex digits as
// follow: "\xB74" would be read as one escape.
TEST(SymbolTest, OnlyTheShortestSpellingOfACharacterCounts) {
  // "÷" spelled in three and four bytes, "+" in two, a surrogate half, a value past U+10FFFF.
  for (const char* text : {"\xE0\x83\xB7"
                           "4",
                           "\xF0\x80\x83\xB7"
                           "4",
                           "\xC0\xAB"
                           "4",
                           "\xED\xA0\x80"
                           "4",
                           "\xF4\x90\x80\x80"
                           "4"}) {
    EXPECT_THROW(GameUtils::Symbol(text), StatParseError) << testing::PrintToString(text);
    // Badly encoded text is an error, unlike a well-formed but unknown operator, which would leave
    // the 100 as it is.
    EXPECT_THROW(GameUtils::ApplyStat(100, text), StatParseError) << testing::PrintToString(text);
  }
  EXPECT_EQ(GameUtils::Symbol("\xF0\x9F\x97\xA1"
                              "1"),
            "\xF0\x9F\x97\xA1");  // a four-byte character is one symbol
  // The same operator in its proper spelling works: 100 divided by 4 is 25.
  EXPECT_EQ(GameUtils::ApplyStat(100,
                                 "\xC3\xB7"
                                 "4"),
            25);  // the two-byte "÷"
}

struct KmbCase {
  long long num;
  const char* expected;
};

class ToKmbTest : public testing::TestWithParam<KmbCase> {};

TEST_P(ToKmbTest, WritesTheShortForm) { EXPECT_EQ(GameUtils::ToKMB(GetParam().num), GetParam().expected); }

// The size without its sign picks the unit: plain digits below 10000, then whole K, M with up to
// two decimals and B with up to three, trailing zeros dropped. Halves round away from zero, so
// 12500 is 13K and -12500 is -13K. The unit is chosen before rounding, which is why 999999 becomes
// 1000K and not 1M.
INSTANTIATE_TEST_SUITE_P(Table, ToKmbTest,
                         testing::Values(KmbCase{0, "0"}, KmbCase{1500, "1500"}, KmbCase{9999, "9999"},
                                         KmbCase{-9999, "-9999"}, KmbCase{10000, "10K"}, KmbCase{-10000, "-10K"},
                                         KmbCase{12500, "13K"}, KmbCase{12499, "12K"}, KmbCase{-12500, "-13K"},
                                         KmbCase{-25000, "-25K"}, KmbCase{999999, "1000K"}, KmbCase{-999999, "-1000K"},
                                         KmbCase{1000000, "1M"}, KmbCase{1234567, "1.23M"}, KmbCase{1500000, "1.5M"},
                                         KmbCase{1005000, "1.01M"}, KmbCase{1004999, "1M"}, KmbCase{-1234567, "-1.23M"},
                                         KmbCase{999999999, "1000M"}, KmbCase{-999999999, "-1000M"},
                                         KmbCase{1000000000, "1B"}, KmbCase{2000000000, "2B"},
                                         KmbCase{1234500000, "1.235B"}, KmbCase{1230000000, "1.23B"},
                                         KmbCase{1000500000, "1.001B"}, KmbCase{1000499999, "1B"},
                                         KmbCase{INT_MAX, "2.147B"}, KmbCase{INT_MIN, "-2.147B"}));

// A floor as the nearest-floor search sees it: something with a world position.
class FakeFloor : public Engine::Component {
 public:
  Engine::Vec3 Position() const { return transform().position(); }
};

class PointerTest : public testing::Test {
 protected:
  PointerTest() {
    Engine::Object* camObject = world.CreateObject("Main Camera");
    camObject->transform().setLocalPosition({0, 0, -10});
    camera = camObject->AddComponent<Engine::Camera>();
  }
  // The screen is 1080 x 1920 and the camera shows 10 units of height: 192 pixels a unit.
  void PointAtWorld(float x, float y) {
    // World (0, 0) lies at the screen's centre, pixel (540, 960). The point (1, 2) becomes (732,
    // 1344).
    world.Context<Engine::InputSystem>().Push({Engine::PointerAction::Move, {540 + 192 * x, 960 + 192 * y}});
    // The step lets the input system take in the pushed move before a test reads the pointer.
    world.Step(1.0f / 60);
  }
  // The floor has no parent, so its local position is its world position.
  FakeFloor* Floor(Engine::Vec3 at) {
    Engine::Object* o = world.CreateObject("floor");
    o->transform().setLocalPosition(at);
    return o->AddComponent<FakeFloor>();
  }
  Engine::World world;
  Engine::Camera* camera = nullptr;
};

TEST_F(PointerTest, MousePositionOffsetsXAndYAndReplacesZ) {
  PointAtWorld(1, 2);
  // The offset is added in the plane, 2 - 0.6 = 1.4, while z is simply set to 3 and can be
  // compared exactly.
  Engine::Vec3 p = GameUtils::MousePosition(world, 0, -0.6f, 3);
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 1.4, 1e-4);
  EXPECT_EQ(p.z, 3);
}

TEST_F(PointerTest, MainCamIsLookedUpOnEveryRead) {
  EXPECT_EQ(GameUtils::MainCam(world), camera);
  // No step follows, so a destroyed camera must stop being found at once.
  world.Destroy(&camera->gameObject());
  EXPECT_EQ(GameUtils::MainCam(world), nullptr);
  EXPECT_THROW(GameUtils::MousePosition(world, 0, 0, 0), std::runtime_error);
}

TEST_F(PointerTest, NearestCellOfAnEmptyListIsNone) {
  world.Destroy(&camera->gameObject());  // an empty list must not even need the pointer
  // With no camera MousePosition throws, so getting null back shows that the empty list is dealt
  // with first.
  EXPECT_EQ(GameUtils::NearestCell(world, std::vector<Engine::Ref<FakeFloor>>{}), nullptr);
}

TEST_F(PointerTest, NearestCellPicksTheClosestInThePlane) {
  PointAtWorld(0, 0);
  FakeFloor* far = Floor({0, 3, 0});
  FakeFloor* nearButDeep = Floor({1, 0, 50});  // z does not count
  FakeFloor* middle = Floor({0, -2, 0});
  // From (0, 0) the distances in the plane are 3, 1 and 2; with z counted, the second would be
  // about 50. From (0, 2.5) they are 0.5, about 2.7 and 4.5, so the first one wins.
  std::vector<Engine::Ref<FakeFloor>> list{far, nearButDeep, middle};
  EXPECT_EQ(GameUtils::NearestCell(world, list), nearButDeep);
  PointAtWorld(0, 2.5f);
  EXPECT_EQ(GameUtils::NearestCell(world, list), far);
}

// Both floors are 2 units away. Listing them in either order shows that the place in the list
// decides, not the position, and the last line repeats it with raw pointers.
TEST_F(PointerTest, NearestCellKeepsTheEarlierFloorOnATie) {
  PointAtWorld(0, 0);
  FakeFloor* left = Floor({-2, 0, 0});
  FakeFloor* right = Floor({2, 0, 0});
  EXPECT_EQ(GameUtils::NearestCell(world, std::vector<Engine::Ref<FakeFloor>>{left, right}), left);
  EXPECT_EQ(GameUtils::NearestCell(world, std::vector<Engine::Ref<FakeFloor>>{right, left}), right);
  EXPECT_EQ(GameUtils::NearestCell(world, std::vector<FakeFloor*>{right, left}), right);
}

TEST_F(PointerTest, NearestCellSkipsMissingFloors) {
  PointAtWorld(0, 0);
  // This floor lies right under the pointer and would win if destroyed floors were still
  // considered.
  FakeFloor* gone = Floor({0, 0, 0});
  FakeFloor* kept = Floor({0, 4, 0});
  std::vector<Engine::Ref<FakeFloor>> list{nullptr, gone, kept};
  world.Destroy(&gone->gameObject());
  EXPECT_EQ(GameUtils::NearestCell(world, list), kept);
  world.Destroy(&kept->gameObject());
  // A list with nothing but missing floors gives the same answer as an empty one.
  EXPECT_EQ(GameUtils::NearestCell(world, list), nullptr);
  EXPECT_EQ(GameUtils::NearestCell(world, std::vector<FakeFloor*>{nullptr}), nullptr);
}

TEST(NetworkTest, ReportsReachabilityAndLogsItsAbsence) {
  Engine::World world;
  for (auto reach : {Engine::Reachability::ViaCarrier, Engine::Reachability::ViaLocalArea}) {
    world.app().reachability = reach;
    // A new capture in each round, so a message from one kind of connection cannot be mistaken for
    // the other's.
    Engine::LogCapture log;
    EXPECT_TRUE(GameUtils::IsConnectionNetwork(world));
    EXPECT_FALSE(log.Contains("Check internet connection"));
  }
  world.app().reachability = Engine::Reachability::NotReachable;
  Engine::LogCapture log;
  EXPECT_FALSE(GameUtils::IsConnectionNetwork(world));
  EXPECT_TRUE(log.Contains("Error. Check internet connection!"));
}

}  // namespace
