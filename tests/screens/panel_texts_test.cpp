// Every text on the result panels and the header reads whole on a phone's screen: with each
// shipped level's biggest numbers in it, every label's text fits its place (drawn smaller where
// it must, never much smaller), every place lies inside its plate and every plate inside the
// screen, at the window sizes the game is played in. Measured from the layout (widget
// rectangles and the estimated extent of the drawn text), not from pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/simulator.h"
#include "board/base_item.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "content/texts.h"
#include "core/game_utils.h"
#include "platform/engine/render.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_skeleton.h"
#include "platform/engine/ui/widget.h"
#include "screens/home.h"
#include "screens/panel_lose.h"
#include "screens/panel_setting.h"
#include "screens/theme_manager.h"
#include "screens/ui.h"
#include "support/level_fixture.h"
#include "support/shipped_levels.h"

namespace {

struct ScreenSize {
  int w, h;
};
constexpr ScreenSize kScreens[] = {{540, 960}, {400, 1000}};
// A text drawn smaller than this share of its size no longer reads as the same line.
constexpr float kSmallestShare = 0.6f;

bool Inside(const Engine::Rect& in, const Engine::Rect& out) {
  constexpr float kSlack = 0.5f;  // a rounding's worth of a pixel
  return in.x >= out.x - kSlack && in.y >= out.y - kSlack && in.x + in.w <= out.x + out.w + kSlack &&
         in.y + in.h <= out.y + out.h + kSlack;
}

std::string Show(const Engine::Rect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) +
         ")";
}

// The plate a label is drawn on: its nearest ancestor with an image (a card, a ribbon, a
// button), or none.
const Engine::Widget* PlateOf(const Engine::Object& o) {
  for (const Engine::Object* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Engine::Image>()) return p->GetComponent<Engine::Widget>();
  return nullptr;
}

// One line per text shown under `panel` that does not read whole; empty when all do.
std::string Faults(Engine::World& world, Engine::Object& panel) {
  const Engine::Rect screen{0, 0, static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight())};
  std::string out;
  std::vector<Engine::Object*> open{&panel};
  while (!open.empty()) {
    Engine::Object* o = open.back();
    open.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (Engine::Object* child : o->children()) open.push_back(child);
    const Engine::Label* label = o->GetComponent<Engine::Label>();
    const Engine::Widget* widget = o->GetComponent<Engine::Widget>();
    if (!label || !widget || label->text.empty()) continue;
    const Engine::Rect place = widget->ScreenRect();
    const float scale = widget->size.x > 0 ? place.w / widget->size.x : 0;
    const float fitted = label->FittedFontSize(widget->size);
    Engine::TextStyle drawn;
    drawn.fontSize = fitted * scale;
    drawn.outlineColor = label->outlineColor;
    drawn.outlineWidth = label->outlineWidth * scale;
    const Engine::Vec2 extent = Engine::EstimateTextExtent(label->text, drawn);
    const std::string who = o->name() + " \"" + label->text + "\"";
    if (extent.x > place.w + 0.5f || extent.y > place.h + 0.5f)
      out += who + " is " + std::to_string(extent.x) + "x" + std::to_string(extent.y) + " in a place of " +
             std::to_string(place.w) + "x" + std::to_string(place.h) + "\n";
    if (fitted < label->fontSize * kSmallestShare)
      out += who + " is drawn at " + std::to_string(fitted) + " of its " + std::to_string(label->fontSize) + "\n";
    if (!Inside(place, screen)) out += who + " at " + Show(place) + " leaves the screen " + Show(screen) + "\n";
    if (const Engine::Widget* plate = PlateOf(*o)) {
      const Engine::Rect on = plate->ScreenRect();
      if (!Inside(place, on))
        out += who + " at " + Show(place) + " leaves " + plate->gameObject().name() + " " + Show(on) + "\n";
      if (!Inside(on, screen))
        out += plate->gameObject().name() + " " + Show(on) + " under " + who + " leaves the screen\n";
    }
  }
  return out;
}

// The longest short form among a level's numbers (the board writes each so), the larger on a tie.
int LongestNumber(const Data::LevelInfo& level) {
  int best = 0;
  auto consider = [&best](const std::string& dame) {
    const int v = std::abs(Core::GameUtils::Stat(dame));
    const size_t len = Core::GameUtils::ToKMB(v).size(), bestLen = Core::GameUtils::ToKMB(best).size();
    if (len > bestLen || (len == bestLen && v > best)) best = v;
  };
  for (const auto& e : level.enemies) consider(e.Dame);
  for (const auto& b : level.boss) consider(b.Dame);
  for (const auto& i : level.item) consider(i.Dame);
  for (const auto& w : level.weapon) consider(w.Dame);
  return best;
}

class ResultPanels : public TestSupport::ShippedLevelsFixture {
 protected:
  ResultPanels() : ShippedLevelsFixture("spireleap-panel-texts") {}
};

// Each reason the lose panel gives, with the level's biggest numbers: an enemy as strong as the
// hero, an item that took the power below 0 (the longest item name), a power gone below 0.
TEST_F(ResultPanels, TheLoseReasonReadsWholeWithEveryLevelsBiggestNumbers) {
  const int count = static_cast<int>(session_->levels().level.size());
  ASSERT_GE(count, 200);
  for (int n = 1; n <= count; ++n) {
    ASSERT_EQ(sim_->Start(n), "ready") << "level " << n;
    Character::GameManager* manager = Character::GameManager::In(world());
    Controller::UI* ui = Controller::UI::In(world());
    ASSERT_TRUE(manager && ui && manager->player && ui->panelLose) << "level " << n;
    Character::BaseCharacter& hero = *manager->player;
    Character::BaseCharacter* enemy = nullptr;
    Item::BaseItem* item = nullptr;
    size_t longestName = 0;
    for (Item::BaseItem* b : world().FindObjectsOfType<Item::BaseItem>()) {
      if (!enemy && (b->kind == Data::ItemKind::Enemy || b->kind == Data::ItemKind::Boss))
        enemy = dynamic_cast<Character::BaseCharacter*>(b);
      if (b->kind == Data::ItemKind::Item) {
        const size_t len = Content::Texts::English(Controller::PanelLose::ItemNameTerm(*b)).size();
        if (len > longestName) longestName = len, item = b;
      }
    }
    const int biggest = LongestNumber(session_->levels().level[static_cast<size_t>(n - 1)]);
    manager->isLose = true;
    Controller::PanelLose& panel = *ui->panelLose;
    panel.gameObject().SetActive(true);
    sim_->Wait(1);  // the card has popped in

    struct Reason {
      const char* what;
      int heroPower;
      bool byEnemy, byItem;
    };
    const Reason reasons[] = {{"an enemy as strong", biggest, true, false},
                              {"an item", 1 - biggest, false, true},
                              {"the power gone", 1 - biggest, false, false}};
    for (const Reason& r : reasons) {
      if ((r.byEnemy && !enemy) || (r.byItem && !item)) continue;
      hero.stat = r.heroPower;
      hero.target = r.byEnemy ? enemy : nullptr;
      if (r.byEnemy) enemy->stat = biggest;
      ui->heroEndedBy = r.byItem ? item : nullptr;
      panel.ShowReason();
      Controller::ThemeManager* theme = Controller::ThemeManager::In(world());
      ASSERT_TRUE(theme && theme->uiPanel);
      for (const ScreenSize& s : kScreens) {
        world().setScreenSize(s.w, s.h);
        EXPECT_EQ(Faults(world(), panel.gameObject()), "")
            << "level " << n << ", " << r.what << ", at " << s.w << "x" << s.h;
        // The header over it: the level's number and what the level asks.
        EXPECT_EQ(Faults(world(), theme->uiPanel->gameObject()), "") << "level " << n << " at " << s.w << "x" << s.h;
      }
    }
    world().setScreenSize(1080, 1920);
  }
}

}  // namespace

namespace {

class LossByAPickUp : public LevelTest::LevelFixture {};

// The item that took the power below 0 is named, with the power it left.
TEST_F(LossByAPickUp, TheLosePanelNamesTheItemAndThePowerLeft) {
  struct Case {
    int item;
    const char* dame;
    const char* reason;
  } cases[] = {
      {1, "-19", "The bear trap took your\npower to -14.\nKeep it above 0 to go on!"},
      {0, "-9", "The poison took your\npower to -4.\nKeep it above 0 to go on!"},
      {2, "-20005", "The cursed gem took your\npower to -20K.\nKeep it above 0 to go on!"},
  };
  for (const Case& c : cases) {
    LevelTest::LevelSpec spec;
    spec.player = "+5";
    spec.enemies = {{0, 1, 1, "+1"}};
    spec.items = {{c.item, 1, 0, c.dame}};
    ASSERT_EQ(Start(spec), "ready") << c.dame;
    EXPECT_EQ(Drop(1, 0).state, "lost") << c.dame;
    sim().Finish();
    ASSERT_EQ(sim().Panel(), "lose") << c.dame;
    Controller::UI* ui = Controller::UI::In(world());
    ASSERT_TRUE(ui && ui->panelLose && ui->panelLose->reasonText);
    EXPECT_EQ(ui->panelLose->reasonText->Text(), c.reason);
  }
}

}  // namespace

namespace {

// The how-to-play page opens from home and from settings, shows its four steps each with a
// picture of the game's own figures, and closes; settings names the game's version. Their
// texts read whole like every panel's.
TEST_F(ResultPanels, TheHowToPlayPageOpensFromHomeAndSettingsAndReadsWhole) {
  sim_->StartHome();
  Controller::Home* home = Controller::Home::In(world());
  ASSERT_TRUE(home && home->howToButton && home->howToPanel && home->panelSetting);
  Engine::Object& page = *home->howToPanel;
  auto tap = [this](Engine::Button& b) {
    b.onClick.Invoke();
    sim_->Wait(0.5);
  };
  auto checkPage = [&](const std::string& from) {
    ASSERT_TRUE(page.activeInHierarchy()) << from;
    int steps = 0;
    for (int i = 1; i <= 4; ++i) {
      Engine::Object* step = page.Find("Step" + std::to_string(i));
      ASSERT_NE(step, nullptr) << from << ": step " << i;
      ++steps;
      Engine::Object* text = step->Find("Text");
      ASSERT_TRUE(text && text->GetComponent<Engine::Label>()) << from << ": step " << i;
      EXPECT_FALSE(text->GetComponent<Engine::Label>()->text.empty()) << from << ": step " << i;
      std::vector<Engine::UiSkeleton*> shown;
      step->GetComponentsInChildren(shown);
      int figures = 0;
      for (Engine::UiSkeleton* f : shown) figures += f->HasUiContent();
      EXPECT_GE(figures, 1) << from << ": step " << i << " has no figure of the game";
    }
    EXPECT_EQ(steps, 4);
    for (const ScreenSize& s : kScreens) {
      world().setScreenSize(s.w, s.h);
      EXPECT_EQ(Faults(world(), page), "") << from << " at " << s.w << "x" << s.h;
    }
    world().setScreenSize(1080, 1920);
    Engine::Object* close = page.Find("Close");
    ASSERT_TRUE(close && close->GetComponent<Engine::Button>());
    tap(*close->GetComponent<Engine::Button>());
    EXPECT_FALSE(page.activeInHierarchy()) << from;
  };
  EXPECT_FALSE(page.activeInHierarchy());
  tap(*home->howToButton);
  checkPage("home");

  tap(*home->settingButton);
  Controller::PanelSetting& settings = *home->panelSetting;
  ASSERT_TRUE(settings.gameObject().activeInHierarchy());
  ASSERT_TRUE(settings.versionText);
  EXPECT_EQ(settings.versionText->Text(), "Version " + world().app().version);
  EXPECT_FALSE(world().app().version.empty());
  for (const ScreenSize& s : kScreens) {
    world().setScreenSize(s.w, s.h);
    EXPECT_EQ(Faults(world(), settings.gameObject()), "") << "settings at " << s.w << "x" << s.h;
  }
  world().setScreenSize(1080, 1920);
  ASSERT_TRUE(settings.howToButton);
  tap(*settings.howToButton);
  checkPage("settings");
}

}  // namespace
