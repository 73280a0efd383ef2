// The game's English string table: terms for every caption the screens show, with their
// named parameters ({LEVEL_INDEX}, {COIN}) left for the labels to fill.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace Content::Texts {

inline constexpr const char* kLanguage = "English";

// Terms.
inline constexpr const char* LEVEL_CAPTION = "LEVEL_CAPTION";  // "LEVEL {LEVEL_INDEX}"
inline constexpr const char* REWARD_COIN = "REWARD_COIN";      // "+{COIN}"
inline constexpr const char* REWARD_CREDITED = "REWARD_CREDITED";  // "{COIN}": paid at start
inline constexpr const char* LOADING = "LOADING";
inline constexpr const char* GAME_TITLE = "GAME_TITLE";
inline constexpr const char* PLAY = "PLAY";
inline constexpr const char* SETTINGS = "SETTINGS";
inline constexpr const char* MINE = "MINE";
inline constexpr const char* MUSIC = "MUSIC";
inline constexpr const char* SOUND = "SOUND";
inline constexpr const char* VIBRATION = "VIBRATION";
inline constexpr const char* HOW_TO_PLAY = "HOW_TO_PLAY";  // the page of four steps, and its buttons
inline constexpr const char* HOW_TO_DRAG = "HOW_TO_DRAG";
inline constexpr const char* HOW_TO_MORE = "HOW_TO_MORE";
inline constexpr const char* HOW_TO_ITEMS = "HOW_TO_ITEMS";
inline constexpr const char* HOW_TO_ARCHERS = "HOW_TO_ARCHERS";
inline constexpr const char* VERSION = "VERSION";  // "{VERSION}": the game's version, in settings
inline constexpr const char* HOME = "HOME";
inline constexpr const char* REPLAY = "REPLAY";
inline constexpr const char* SKIP = "SKIP";
inline constexpr const char* POWER = "POWER";
inline constexpr const char* LEVEL_COMPLETE = "LEVEL_COMPLETE";
inline constexpr const char* LEVEL_FAILED = "LEVEL_FAILED";
inline constexpr const char* CLAIM = "CLAIM";
inline constexpr const char* NO_THANKS = "NO_THANKS";
inline constexpr const char* SKIP_LEVEL = "SKIP_LEVEL";
inline constexpr const char* TRY_AGAIN = "TRY_AGAIN";
inline constexpr const char* COMING_SOON = "COMING_SOON";
inline constexpr const char* COMING_SOON_DETAIL = "COMING_SOON_DETAIL";
inline constexpr const char* HERO_FELL = "HERO_FELL";
inline constexpr const char* SPIN_HINT = "SPIN_HINT";
inline constexpr const char* WIN_PAYS = "WIN_PAYS";              // "+{COIN}" under a win choice
inline constexpr const char* ENEMY_STRONGER = "ENEMY_STRONGER";  // the lose panel's reasons
inline constexpr const char* POWER_GONE = "POWER_GONE";            // "{POWER}": what was left
inline constexpr const char* ITEM_TOOK_POWER = "ITEM_TOOK_POWER";  // "{ITEM}" (a name's term), "{POWER}"
inline constexpr const char* NEED_COINS = "NEED_COINS";  // "{COIN}": how many coins are missing
inline constexpr const char* BUY_MINE = "BUY_MINE";      // "{COIN}": the price
inline constexpr const char* BUY = "BUY";
inline constexpr const char* CANCEL = "CANCEL";

// The condition labels, by condition number: 0 every level, 1 a boss, 2 a worker to rescue,
// 3 a princess to free, 4 a treasure chest.
inline constexpr int kConditionCount = 5;
std::string ConditionTerm(int condition);

// Loads the English table into the world's localisation.
void RegisterEnglish(Engine::World& world);
// The English text of a term, or the term itself when there is none.
std::string English(const std::string& term);
// The condition texts in condition order, as the header shows them.
std::vector<std::string> ConditionTexts(Engine::World& world);

}  // namespace Content::Texts
