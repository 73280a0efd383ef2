/*
 * Checks named placeholders in text and the labels that fill them from a table of terms per
 * language. ReplaceNamedParameters is tested alone; then a label in a world gets a term and
 * parameter values, and the text it shows is compared. Term and parameter changes show at once,
 * whereas changes to the table or the language wait for the next world step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localization.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

struct ReplaceCase {
  const char* name;
  const char* text;
  std::vector<NamedParameter> parameters;
  const char* expected;
};

class ReplaceNamedParametersTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceNamedParametersTest, FillsNamedParameters) {
  EXPECT_EQ(ReplaceNamedParameters(GetParam().text, GetParam().parameters), GetParam().expected);
}

// In UnmatchedBraces the first brace is not closed before the next one opens, so it stays as text
// and the inner {COIN} is still filled. ValuesAreNotSearchedAgain puts in {B} and leaves it, so a
// value may hold braces without setting off more replacements.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceNamedParametersTest,
    testing::Values(ReplaceCase{"One", "LEVEL {LEVEL_INDEX}", {{"LEVEL_INDEX", "7"}}, "LEVEL 7"},
                    ReplaceCase{"Repeated", "{COIN} + {COIN}", {{"COIN", "300"}}, "300 + 300"},
                    ReplaceCase{"Several", "{A}{B}", {{"B", "2"}, {"A", "1"}}, "12"},
                    ReplaceCase{"UnknownStays", "x{COIN} {GEM}", {{"COIN", "5"}}, "x5 {GEM}"},
                    ReplaceCase{"UnmatchedBraces", "{COIN {COIN} }{", {{"COIN", "5"}}, "{COIN 5 }{"},
                    ReplaceCase{"ValuesAreNotSearchedAgain", "{A}", {{"A", "{B}"}, {"B", "no"}}, "{B}"},
                    ReplaceCase{"Utf8Untouched", "×{N} ÷", {{"N", "2"}}, "×2 ÷"}),
    [](const auto& test) { return test.param.name; });

class LocalizedLabelTest : public testing::Test {
 protected:
  LocalizedLabelTest() {
    table.SetText("English", "WIN_REWARD", "Get {COIN}");
    table.SetText("English", "LEVEL", "LEVEL {LEVEL_INDEX}");
    table.SetText("English", "FREE", "free");
    Object* o = world.CreateObject("reward");
    label = o->AddComponent<Label>();
    localized = o->AddComponent<LocalizedLabel>();
  }
  World world;
  // Must stay below `world`: members are initialised in declaration order, and the table is looked
  // up from the world.
  Localization& table = Localization::Of(world);
  Label* label;
  LocalizedLabel* localized;
};

TEST_F(LocalizedLabelTest, ParametersFillTheTermsText) {
  localized->SetTerm("WIN_REWARD");
  localized->SetParameterValue("COIN", "300", true);
  EXPECT_EQ(label->text, "Get 300");
  localized->SetParameterValue("COIN", "500", true);
  EXPECT_EQ(label->text, "Get 500");
  ASSERT_NE(localized->parameterValue("COIN"), nullptr);
  EXPECT_EQ(*localized->parameterValue("COIN"), "500");
  EXPECT_EQ(localized->parameterValue("LEVEL_INDEX"), nullptr);
}

TEST_F(LocalizedLabelTest, LocalizedValueThatIsATermShowsItsText) {
  localized->SetTerm("WIN_REWARD");
  // With true the value is tried as a term, and FREE has the text "free"; with false it goes in as
  // written.
  localized->SetParameterValue("COIN", "FREE", true);
  EXPECT_EQ(label->text, "Get free");
  localized->SetParameterValue("COIN", "FREE", false);
  EXPECT_EQ(label->text, "Get FREE");
}

TEST_F(LocalizedLabelTest, LanguageAndTableChangesReachLabelsAtTheNextFrame) {
  EXPECT_EQ(table.currentLanguage(), "English");
  localized->SetTerm("LEVEL");
  localized->SetParameterValue("LEVEL_INDEX", "12", true);
  table.SetText("Tiếng Việt", "LEVEL", "MÀN {LEVEL_INDEX}");
  table.SetCurrentLanguage("Tiếng Việt");
  EXPECT_EQ(label->text, "LEVEL 12");
  world.Step(1.0f / 60);
  EXPECT_EQ(label->text, "MÀN 12");

  // The parameter 12 was set once and survives both the language switch and this new text.
  table.SetText("Tiếng Việt", "LEVEL", "CẤP {LEVEL_INDEX}");
  world.Step(1.0f / 60);
  EXPECT_EQ(label->text, "CẤP 12");
}

TEST_F(LocalizedLabelTest, MissingTermShowsTheTermAndIsReportedOnce) {
  LogCapture log;
  localized->SetTerm("NO_SUCH_TERM");
  localized->SetParameterValue("COIN", "1", true);
  localized->SetParameterValue("COIN", "2", true);
  EXPECT_EQ(label->text, "NO_SUCH_TERM");
  // The label is refreshed after the first miss, yet one warning is logged. The values "1" and "2"
  // are not terms either and add none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("NO_SUCH_TERM"));
}

}  // namespace
