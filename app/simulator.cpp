/*
 * Drives a game world frame by frame with synthetic pointer events and reads back what state it
 * reached. Text from outside is parsed into drops, mine drags and button names, each is resolved
 * to a live object in the current scene, and its position becomes a press, moves and a release
 * with a frame run between them. Play then waits in Settle until the board is decided or the hero
 * has stayed draggable, while Click watches for a change of scene, screen or panel. Every query
 * looks its objects up anew through the session's world, so no object pointer is kept across a
 * scene load. Start or StartHome has to load a scene before drops, drags and clicks have anything
 * to act on.
 */
#include "app/simulator.h"

#include <cstdio>

#include "app/usage.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "content/mine_content.h"
#include "core/game_data.h"
#include "mine/mine_item.h"
#include "mine/mine_slot.h"
#include "mine/panel_mine.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/widget.h"
#include "screens/home.h"
#include "screens/loading.h"
#include "screens/panel_lose.h"
#include "screens/panel_setting.h"
#include "screens/panel_win.h"
#include "screens/ui.h"
#include "services/ads_manager.h"

namespace App {
namespace {

// Each step is one pointer move followed by one frame, so a whole drag takes 26 frames: one for
// the press, 24 for the moves and one for the release.
constexpr int kDragSteps = 24;
// The press lands on the hero's body, a little above its feet.
constexpr Engine::Vec3 kPressOffset{0, 0.8f, 0};

// Towers and floors are small numbers, and a world point lies within the playing field;
// these bounds are far past both and only keep the arithmetic sane.
constexpr int kFarthestIndex = 1000000;
constexpr double kFarthestPoint = 100000;

// The range reaches below zero, so a negative index is not turned down for its size here; Play
// reports it when no floor matches.
bool ParseInt(const std::string& s, int& out) { return ParseWholeNumber(s, -kFarthestIndex, kFarthestIndex, out); }

// The range is checked on the double before it is narrowed, and `out` keeps its old value when the
// text is refused.
bool ParseFloat(const std::string& s, float& out) {
  double v = 0;
  if (!ParseDecimalNumber(s, -kFarthestPoint, kFarthestPoint, v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Null counts as not active, so callers can hand over the result of a failed lookup without a
// check of their own.
bool Active(const Engine::Object* o) { return o && o->activeInHierarchy(); }

// Goes from a component reference to the object that carries it; an empty reference gives null.
template <class T>
Engine::Object* NodeOf(const Engine::Ref<T>& ref) {
  T* target = ref.get();
  return target ? &target->gameObject() : nullptr;
}

Controller::UI* Hud(const Engine::World& world) { return Controller::UI::In(world); }
Controller::Home* HomeScreen(const Engine::World& world) { return Controller::Home::In(world); }
Mines::PanelMine* Mine(const Engine::World& world) { return Mines::PanelMine::In(world); }
Controller::PanelSetting* Settings(const Engine::World& world) {
  Controller::Home* home = HomeScreen(world);
  return home ? home->panelSetting.get() : nullptr;
}
// Matches the slot's own id, not its position in the list, and passes over empty references.
Mines::MineSlot* MineSlotWithId(const Engine::World& world, int id) {
  Mines::PanelMine* mine = Mine(world);
  if (!mine) return nullptr;
  for (auto& ref : mine->mineSlots)
    if (Mines::MineSlot* slot = ref.get(); slot && slot->id == id) return slot;
  return nullptr;
}
Services::AdsManager* Ads(const Engine::World& world) { return Services::AdsManager::In(world); }
Engine::Object* AdsWait(const Engine::World& world) { return Ads(world) ? Ads(world)->_loadingAds.get() : nullptr; }
Controller::PanelWin* WinPanel(const Engine::World& world) { return Hud(world) ? Hud(world)->panelWin.get() : nullptr; }
Controller::PanelLose* LosePanel(const Engine::World& world) { return Hud(world) ? Hud(world)->panelLose.get() : nullptr; }

// Finds the clickable `member` of what `owner` gives; none while that is missing.
template <class Owner, class Member>
std::function<Engine::Object*(const Engine::World&)> Through(Owner owner, Member member) {
  // Captures only the lookup function and the member pointer, and runs them at click time. The
  // same entry therefore works after a scene change and for any world passed in.
  return [owner, member](const Engine::World& world) -> Engine::Object* {
    auto* o = owner(world);
    return o ? NodeOf(o->*member) : nullptr;
  };
}

// One name a click accepts, with how to find what it stands for on its place.
struct ClickEntry {
  ClickName name;
  std::function<Engine::Object*(const Engine::World&)> find;
};

// The table is built once, on first use, and shared by the help's names and the click lookup. A
// name may occur under several places ("homeButton" is in both "mine" and "game"), so an entry is
// identified by place and name together.
const std::vector<ClickEntry>& ClickEntries() {
  static const std::vector<ClickEntry> entries = [] {
    std::vector<ClickEntry> e = {
        {{"home", "playButton", "plays the saved level"}, Through(HomeScreen, &Controller::Home::playButton)},
        {{"home", "settingButton", "opens the settings"}, Through(HomeScreen, &Controller::Home::settingButton)},
        {{"home", "mineButton", "opens the mine"}, Through(HomeScreen, &Controller::Home::mineButton)},
        {{"settings", "musicToggle", "switches the music"}, Through(Settings, &Controller::PanelSetting::musicToggle)},
        {{"settings", "soundToggle", "switches the sound"}, Through(Settings, &Controller::PanelSetting::soundToggle)},
        {{"settings", "vibrationToggle", "switches the vibration"},
         Through(Settings, &Controller::PanelSetting::vibrationToggle)},
        {{"settings", "closeButton", "closes the settings"},
         [](const Engine::World& world) {
           // This button is reached by node names instead of a member: "Card" under the panel,
           // then "Close" under that. If either node is renamed, the lookup gives null and the
           // click fails as not shown.
           Controller::PanelSetting* p = Settings(world);
           Engine::Object* card = p ? p->gameObject().Find("Card") : nullptr;
           return card ? card->Find("Close") : nullptr;
         }},
        {{"mine", "homeButton", "back to the home screen"}, Through(Mine, &Mines::PanelMine::homeButton)},
        {{"mine", "playButton", "plays the saved level"}, Through(Mine, &Mines::PanelMine::nextLevelButton)},
    };
    // One entry per mine in the content, so a mine with id 3 is clicked as "unlockButton3".
    // `price` is a number of coins for UnlockByCoin and a number of videos otherwise.
    for (const Mines::MineInfo& info : Content::MineSlots())
      e.push_back({{"mine", "unlockButton" + std::to_string(info.id),
                    info.condition == Mines::Condition::UnlockByCoin
                        ? "opens mine " + std::to_string(info.id) + " for " + std::to_string(info.price) + " coins"
                        : "a video towards mine " + std::to_string(info.id) + " (" + std::to_string(info.price) +
                              " videos open it)"},
                   [id = info.id](const Engine::World& world) {
                     // The id is captured by value and the slot is searched for at click time; a
                     // mine without such a slot gives null.
                     Mines::MineSlot* slot = MineSlotWithId(world, id);
                     return slot ? NodeOf(slot->unlockButton) : nullptr;
                   }});
    // Kept as a second list so that the generated unlock buttons stay next to the other "mine"
    // entries, which keeps the names grouped by place.
    std::vector<ClickEntry> rest = {
        {{"confirm_buy", "yesButton", "buys the mine asked about"}, Through(Mine, &Mines::PanelMine::confirmYes)},
        {{"confirm_buy", "noButton", "keeps the coins"}, Through(Mine, &Mines::PanelMine::confirmNo)},
        {{"game", "homeButton", "leaves the level for the home screen"}, Through(Hud, &Controller::UI::homeButton)},
        {{"game", "replayButton", "plays the level again"}, Through(Hud, &Controller::UI::replayButton)},
        {{"game", "skipButton", "a video skips the level"}, Through(Hud, &Controller::UI::skipButton)},
        {{"game", "powerButton", "a video doubles the hero's power"}, Through(Hud, &Controller::UI::powerButton)},
        {{"win", "noTksButton", "takes the fixed reward"}, Through(WinPanel, &Controller::PanelWin::noTksButton)},
        {{"win", "watchGetCoinButton", "a video multiplies the reward"},
         Through(WinPanel, &Controller::PanelWin::watchGetCoinButton)},
        {{"lose", "skipButton", "a video skips the level"}, Through(LosePanel, &Controller::PanelLose::skipButton)},
        {{"lose", "noTksButton", "plays the level again"}, Through(LosePanel, &Controller::PanelLose::noTksButton)},
        {{"ads_wait", "adsCloseButton", "stops waiting for the video"},
         Through(Ads, &Services::AdsManager::btn_X_ads)},
    };
    e.insert(e.end(), rest.begin(), rest.end());
    return e;
  }();
  return entries;
}

}  // namespace

// Copied once from the click table in the same order, so a name added there appears here with no
// further change.
const std::vector<ClickName>& ClickNames() {
  static const std::vector<ClickName> names = [] {
    std::vector<ClickName> out;
    for (const ClickEntry& entry : ClickEntries()) out.push_back(entry.name);
    return out;
  }();
  return names;
}

// Splits at the first colon: "worker:3" gives princess false and slot 3. Slots start at 1, so
// "princess:0" is refused. `out` is reset first and keeps the text even when parsing fails, so its
// other fields count only after true.
bool MineDrag::Parse(const std::string& text, MineDrag& out) {
  out = MineDrag{};
  out.text = text;
  size_t sep = text.find(':');
  if (sep == std::string::npos) return false;
  const std::string who = text.substr(0, sep);
  if (who != "worker" && who != "princess") return false;
  out.princess = who == "princess";
  return ParseWholeNumber(text.substr(sep + 1), 1, kFarthestIndex, out.slot);
}

// "2:5" gives tower 2 and floor 5; with atPoint, "1.5,-3" gives the point (1.5, -3). The second
// half is parsed only if the first succeeds, so a false result can leave `out` partly filled.
bool Drop::Parse(const std::string& text, bool atPoint, Drop& out) {
  out = Drop{};
  out.text = text;
  out.atPoint = atPoint;
  size_t sep = text.find(atPoint ? ',' : ':');
  if (sep == std::string::npos) return false;
  std::string a = text.substr(0, sep), b = text.substr(sep + 1);
  if (atPoint) return ParseFloat(a, out.point.x) && ParseFloat(b, out.point.y);
  return ParseInt(a, out.tower) && ParseInt(b, out.floor);
}

// Only a reference to the session is kept, so the session must outlive the simulator.
Simulator::Simulator(GameSession& session) : session_(session), runner_(session.world()) {}

// The level is set before the scene is loaded, because the scene is to be built for that level.
std::string Simulator::Start(int level) {
  Data::GameData::Of(session_.world()).SetLevel(level);
  session_.world().scenes().LoadScene("Game");
  return Settle();
}

// Runs a fixed time instead of calling Settle: with no hero to become draggable, Settle would go
// on to its 120-second limit.
void Simulator::StartHome() {
  session_.world().scenes().LoadScene(Controller::Loading::kHomeScene);
  // The home screen wakes in its first frame; its pulses and the header settle soon after.
  runner_.RunFor(kReadySeconds);
}

std::string Simulator::Screen() const {
  if (Controller::Home* home = HomeScreen(session_.world()); home && Active(&home->gameObject())) return "home";
  if (Controller::UI* ui = Hud(session_.world()); ui && Active(&ui->gameObject())) return "game";
  return {};
}

// HeroPower gives 0 when there is no hero, so this is what tells a missing hero from one whose
// power is 0.
bool Simulator::HasHero() const {
  auto* manager = Character::GameManager::In(session_.world());
  return manager && manager->player;
}

void Simulator::Wait(double seconds) { runner_.RunFor(static_cast<float>(seconds)); }

// The order decides when several conditions hold: coming soon comes before a win, a win before a
// loss, and a draggable hero counts only when none of these applies. A win is read from the
// manager's flag, not from the win panel, so "won" does not promise that Panel() already gives
// "win".
std::string Simulator::State() const {
  auto* ui = Controller::UI::In(session_.world());
  auto* manager = Character::GameManager::In(session_.world());
  if (ui && Active(ui->panelComingSoon.get())) return "coming_soon";
  if (manager && manager->isWin) return "won";
  if (ui && ui->panelLose && Active(&ui->panelLose->gameObject())) return "lost";
  if (manager && manager->player && manager->player->CanDrag()) return "ready";
  return "busy";
}

int Simulator::HeroPower() const {
  auto* manager = Character::GameManager::In(session_.world());
  return manager && manager->player ? manager->player->stat : 0;
}

int Simulator::TowerCount() const {
  auto* manager = Character::GameManager::In(session_.world());
  return manager && manager->lvController ? manager->lvController->maxTower : 0;
}

double Simulator::GameTime() const { return session_.world().time().time; }

// A result ends the wait at once, but "ready" must hold without a break for kReadySeconds of game
// time, since a hero may be draggable for a moment between two events. If it is ready at 3.0 s,
// busy at 4.5 s and ready again from 5.0 s, the wait ends at about 7.0 s. When the time limit runs
// out the answer is "busy".
std::string Simulator::Settle() {
  double readySince = -1;
  const double start = GameTime();
  while (GameTime() - start < kMaxSettleSeconds) {
    std::string state = State();
    if (state == "won" || state == "lost" || state == "coming_soon") return state;
    if (state == "ready") {
      if (readySince < 0) readySince = GameTime();
      // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
      // one more frame.
      if (GameTime() - readySince >= kReadySeconds - 1e-6) return state;
    } else {
      readySince = -1;
    }
    runner_.Step();
  }
  return "busy";
}

// Inactive floors are skipped, so a floor that has been switched off is treated as not on the
// board.
Item::Floor* Simulator::FindFloor(int towerId, int floorId) const {
  for (Item::Tower* tower : session_.world().FindObjectsOfType<Item::Tower>()) {
    if (tower->towerId != towerId) continue;
    for (auto& floor : tower->floorList)
      if (floor && floor->floorId == floorId && floor->gameObject().activeInHierarchy()) return floor.get();
  }
  return nullptr;
}

// Needs a manager with a player; Play checks for both before calling.
void Simulator::DragHeroTo(Engine::Vec3 worldPoint) {
  Engine::World& world = session_.world();
  auto* manager = Character::GameManager::In(world);
  // The start point is taken once, so the path stays a straight line even while the hero follows
  // the pointer.
  Engine::Vec3 from = manager->player->transform().position() + kPressOffset;
  Engine::PressAtWorld(world, from);
  runner_.Step();
  // Counts from 1 so that the last step has fraction 24/24 and reaches the target itself before
  // the release; step 12 is halfway.
  for (int i = 1; i <= kDragSteps; ++i) {
    Engine::MoveToWorld(world, Engine::Lerp(from, worldPoint, static_cast<float>(i) / kDragSteps));
    runner_.Step();
  }
  // By now the last move has had its frame, so the hook sees the hero at the target and still
  // held.
  if (beforeRelease) beforeRelease();
  Engine::ReleaseAtWorld(world, worldPoint);
  runner_.Step();
}

// A named floor is resolved before any input is sent, so a drop on a missing floor fails without
// running a frame. A world point is not checked against the board. With no hero the drag is left
// out, but the board still settles and its state is reported.
Engine::Result<MoveOutcome> Simulator::Play(const Drop& drop) {
  MoveOutcome outcome;
  outcome.drop = drop.text;
  Engine::Vec3 target;
  if (drop.atPoint) {
    target = {drop.point.x, drop.point.y, 0};
  } else {
    Item::Floor* floor = FindFloor(drop.tower, drop.floor);
    if (!floor)
      return Engine::Fail("drop " + drop.text + ": no floor " + std::to_string(drop.floor) + " in tower " +
                          std::to_string(drop.tower) + " on the board as it stands");
    // The position is copied here, so the floor object is not needed again once the drag starts
    // changing the board.
    target = floor->Position();
  }
  auto* manager = Character::GameManager::In(session_.world());
  if (manager && manager->player) DragHeroTo(target);
  outcome.state = Settle();
  // Read after settling, so it includes what the drop did to the hero's power.
  outcome.power = HeroPower();
  return outcome;
}

void Simulator::Finish() { runner_.RunFor(kAfterResultSeconds); }

// Checked in order of precedence: the wait for a video hides a win or lose panel that is active at
// the same time, and the purchase question is reported in place of the mine it belongs to.
std::string Simulator::Panel() const {
  if (Active(AdsWait(session_.world()))) return "ads_wait";
  if (Controller::UI* ui = Hud(session_.world())) {
    if (Active(ui->panelComingSoon.get())) return "coming_soon";
    if (ui->panelWin && Active(&ui->panelWin->gameObject())) return "win";
    if (ui->panelLose && Active(&ui->panelLose->gameObject())) return "lose";
  }
  if (Mines::PanelMine* mine = Mine(session_.world()); mine && Active(&mine->gameObject()))
    return Active(mine->confirmPanel.get()) ? "confirm_buy" : "mine";
  if (Controller::PanelSetting* settings = Settings(session_.world()); settings && Active(&settings->gameObject()))
    return "settings";
  return {};
}

std::string Simulator::Place() const {
  std::string panel = Panel();
  // Past the last level the coming-soon panel leaves the HUD's own buttons to tap.
  if (panel.empty() || panel == "coming_soon") return Screen();
  return panel;
}

// With the lose panel up, "skipButton" means the panel's own button; with the win panel up,
// "homeButton" is not among its names, so the game screen's is taken. The first entry that matches
// is final: if its object is missing the result is null, and the screen beneath is not tried.
Engine::Object* Simulator::FindClickable(const std::string& name) const {
  // The panel shown first; a name it does not have is looked for on the screen beneath it,
  // where a real tap on that spot would land on the panel's cover.
  for (const std::string& place : {Place(), Screen()})
    for (const ClickEntry& entry : ClickEntries())
      if (entry.name.place == place && entry.name.name == name) return entry.find(session_.world());
  return nullptr;
}

// The frame between the two events lets the game handle the press before the release arrives.
void Simulator::PressAndRelease(Engine::Vec2 screen) {
  Engine::World& world = session_.world();
  Engine::PressAtScreen(world, screen);
  runner_.Step();
  Engine::ReleaseAtScreen(world, screen);
  runner_.Step();
}

// Follows the same pattern as DragHeroTo, in screen coordinates: from x 100 to x 340 each step
// moves 10, and the last one lands on `to` before the release.
void Simulator::DragScreen(Engine::Vec2 from, Engine::Vec2 to) {
  Engine::World& world = session_.world();
  Engine::PressAtScreen(world, from);
  runner_.Step();
  for (int i = 1; i <= kDragSteps; ++i) {
    Engine::MoveToScreen(world, from + (to - from) * (static_cast<float>(i) / kDragSteps));
    runner_.Step();
  }
  Engine::ReleaseAtScreen(world, to);
  runner_.Step();
}

// Success means that the tap was sent to the button's centre, not that it had an effect; callers
// read Screen(), Panel() or State() for that.
Engine::Result<> Simulator::Click(const std::string& name) {
  Engine::Object* node = FindClickable(name);
  // The widget supplies the rectangle to aim at, so an object without one is refused just like a
  // hidden button.
  auto* widget = node ? node->GetComponent<Engine::Widget>() : nullptr;
  if (!widget || !node->activeInHierarchy()) {
    const std::string panel = Panel(), screen = Screen();
    std::string error = "click " + name + ": no such button is shown";
    if (!panel.empty())
      error += " on the " + panel + " panel";
    else if (!screen.empty())
      error += " on the " + screen + " screen";
    return Engine::Fail(std::move(error));
  }
  Engine::World& world = session_.world();
  Engine::Rect r = widget->ScreenRect();
  Engine::Scene* before = world.scenes().activeScene();
  // The handle is kept as a number, so the later comparison never touches a scene the click may
  // have unloaded. Playing a level again leaves Screen() at "game", so the handle is what can
  // reveal the new scene.
  const int handle = before ? before->handle() : -1;
  const std::string screen = Screen(), panel = Panel();
  // Aims at the middle of the rectangle: x 100 with width 60 gives 130.
  PressAndRelease({r.x + r.w / 2, r.y + r.h / 2});
  // What the click shows may last only a moment (the wait for a video): the run stops at it.
  runner_.RunUntil(
      [&] {
        Engine::Scene* now = world.scenes().activeScene();
        return (now && now->handle() != handle) || Screen() != screen || Panel() != panel;
      },
      kAfterClickSeconds);
  // A new game scene builds its board and lets the hero go; settle as after a drop. A new
  // home scene settles as at the start.
  if (world.scenes().activeScene() && world.scenes().activeScene()->handle() != handle) {
    // Settle waits for a board, which the home screen lacks, so that one gets a fixed time. The
    // state Settle returns is dropped here; State() gives it afterwards.
    if (Screen() == "home")
      runner_.RunFor(kReadySeconds);
    else
      Settle();
  }
  return Engine::Ok();
}

// Success means that the drag was carried out, not that the slot accepted it. Only one frame runs
// after the release, so a caller that wants to see later effects has to call Wait.
Engine::Result<> Simulator::Drag(const MineDrag& drag) {
  Mines::PanelMine* mine = Mine(session_.world());
  if (!mine || !Active(&mine->gameObject())) return Engine::Fail("drag " + drag.text + ": the mine is not open");
  Mines::MineItem* item = drag.princess ? mine->princess.get() : mine->worker.get();
  Mines::MineSlot* slot = MineSlotWithId(session_.world(), drag.slot);
  if (!slot) return Engine::Fail("drag " + drag.text + ": the mine has no slot " + std::to_string(drag.slot));
  auto* from = item ? item->gameObject().GetComponent<Engine::Widget>() : nullptr;
  auto* to = slot->gameObject().GetComponent<Engine::Widget>();
  // `from` is null when the pool reference is empty, so testing it first keeps `item` from being
  // used as null.
  if (!from || !Active(&item->gameObject()))
    return Engine::Fail("drag " + drag.text + ": no " + (drag.princess ? "princess" : "worker") + " waits in the pool");
  auto centre = [](const Engine::Widget& w) {
    Engine::Rect r = w.ScreenRect();
    return Engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  // The slots take drops only while something is dragged, so their areas are measured by
  // their rectangles, which do not depend on that switch.
  DragScreen(centre(*from), centre(*to));
  return Engine::Ok();
}

}  // namespace App
