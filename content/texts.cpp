#include "content/texts.h"

#include <utility>

#include "platform/engine/ui/localization.h"

namespace Content::Texts {
namespace {

struct Entry {
  std::string term;
  std::string text;
};

const std::vector<Entry>& EnglishTable() {
  static const std::vector<Entry> table = {
      {LEVEL_CAPTION, "LEVEL {LEVEL_INDEX}"},
      {REWARD_COIN, "+{COIN}"},
      {REWARD_CREDITED, "+{COIN} coins from your last win"},
      {LOADING, "Loading..."},
      {GAME_TITLE, "SPIRELEAP"},
      {PLAY, "PLAY"},
      {SETTINGS, "SETTINGS"},
      {MINE, "MINE"},
      {MUSIC, "Music"},
      {SOUND, "Sound"},
      {VIBRATION, "Vibration"},
      {HOW_TO_PLAY, "HOW TO PLAY"},
      {HOW_TO_DRAG, "Drag the hero\nonto a floor."},
      {HOW_TO_MORE, "Only MORE power\nwins a fight."},
      {HOW_TO_ITEMS, "Items change power.\nRed ones hurt!"},
      {HOW_TO_ARCHERS, "Archers shoot\nevery turn."},
      {VERSION, "Version {VERSION}"},
      {HOME, "HOME"},
      {REPLAY, "RETRY"},
      {SKIP, "SKIP"},
      {POWER, "POWER x2"},
      {LEVEL_COMPLETE, "LEVEL COMPLETE!"},
      {LEVEL_FAILED, "LEVEL FAILED"},
      {CLAIM, "CLAIM +{COIN}"},
      {NO_THANKS, "No thanks"},
      {SKIP_LEVEL, "SKIP LEVEL"},
      {TRY_AGAIN, "TRY AGAIN"},
      {COMING_SOON, "COMING SOON"},
      {COMING_SOON_DETAIL, "New towers are being built.\nCome back soon!"},
      {HERO_FELL, "Your hero was defeated"},
      {SPIN_HINT, "Stop the needle for a bigger reward!"},
      {WIN_PAYS, "+{COIN}"},
      {ENEMY_STRONGER, "The enemy had {ENEMY} power,\nyou had {HERO}.\nYou win only with MORE power!"},
      {POWER_GONE, "Your power fell to {POWER}.\nKeep it above 0 to go on!"},
      {ITEM_TOOK_POWER, "The {ITEM} took your\npower to {POWER}.\nKeep it above 0 to go on!"},
      {"ITEM_NAME_0", "potion"},
      {"ITEM_NAME_0_HARMFUL", "poison"},
      {"ITEM_NAME_1", "trap"},
      {"ITEM_NAME_1_HARMFUL", "bear trap"},
      {"ITEM_NAME_2", "gem"},
      {"ITEM_NAME_2_HARMFUL", "cursed gem"},
      {"ITEM_NAME_3", "worker"},
      {"ITEM_NAME_3_HARMFUL", "worker"},
      {"ITEM_NAME_4", "princess"},
      {"ITEM_NAME_4_HARMFUL", "princess"},
      {"ITEM_NAME_5", "chest"},
      {"ITEM_NAME_5_HARMFUL", "chest"},
      {"ITEM_NAME_6", "star"},
      {"ITEM_NAME_6_HARMFUL", "star"},
      {NEED_COINS, "Need {COIN} more coins"},
      {BUY_MINE, "Open this mine for\n{COIN} coins?"},
      {BUY, "OPEN"},
      {CANCEL, "CANCEL"},
      {"CONDITION_0", "Defeat every tower"},
      {"CONDITION_1", "Beat the boss"},
      {"CONDITION_2", "Rescue the worker"},
      {"CONDITION_3", "Free the princess"},
      {"CONDITION_4", "Open the treasure"},
  };
  return table;
}

}  // namespace

// The number must match a table row: 2 gives "CONDITION_2", whose text is "Rescue the worker".
std::string ConditionTerm(int condition) { return "CONDITION_" + std::to_string(condition); }

void RegisterEnglish(Engine::World& world) {
  Engine::Localization& localization = Engine::Localization::Of(world);
  for (const Entry& e : EnglishTable()) localization.SetText(kLanguage, e.term, e.text);
}

// Linear search, first match wins. An unknown term comes back unchanged, so a missing row shows as
// its own name, not as a blank.
std::string English(const std::string& term) {
  for (const Entry& e : EnglishTable())
    if (e.term == term) return e.text;
  return term;
}

std::vector<std::string> ConditionTexts(Engine::World& world) {
  Engine::Localization& localization = Engine::Localization::Of(world);
  std::vector<std::string> texts;
  for (int i = 0; i < kConditionCount; ++i) {
    const std::string term = ConditionTerm(i);
    const std::string* text = localization.Find(term);
    // One text is added per pass, found or not, so index i in the result stays condition i.
    texts.push_back(text ? *text : English(term));
  }
  return texts;
}

}  // namespace Content::Texts
