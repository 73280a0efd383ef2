/*
 * Parses decimal numbers and window sizes from the command line, reports usage errors and holds
 * the commands' help texts. The parsers print nothing: a caller that gets false words its own
 * message and returns UsageError's result as its exit status, as SolveCommand does. The help texts
 * are plain literals, so a limit or default quoted in them has to be changed by hand along with
 * the code that sets it.
 */
#include "app/usage.h"

#include <cmath>
#include <cstdio>

namespace App {

bool ParseDecimalNumber(const std::string& text, double lo, double hi, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no blanks and no "+", and in the fixed form no exponent ("1e2" stops at
  // the "e") and no hexadecimal, but it does take "nan" and "inf"; those are refused by the
  // finiteness test, and a number past the double range by its error.
  auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The whole text must be consumed: "2.5s" stops at the "s" without an error and fails only
  // because stop is not end. Both bounds are inclusive, so 10 passes when hi is 10. The finiteness
  // test cannot be left to the bounds, since a NaN compares false with both and would slip
  // through.
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < lo || value > hi)
    return false;
  // Written only on success, so a caller's default survives a refused text.
  out = value;
  return true;
}

int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "spireleap %s: %s\nTry 'spireleap %s --help'.\n", command.c_str(), message.c_str(),
               command.c_str());
  return 2;
}

// A const at namespace scope is private to its source file by default; the extern declarations in
// usage.h, included above, let other files link to these texts. Adjacent literals join into one
// string, so each line carries its own newline.
const char* const kPlayUsage =
    "Usage: spireleap play [--data-dir DIR] [--levels FILE] [--remote-config FILE] [--offline]\n"
    "                      [--window WxH] [--screenshot PATH] [--quit-after SECONDS]\n"
    "Opens the game in a portrait window. --quit-after ends it after that many seconds of play\n"
    "and --screenshot saves the last frame as a PNG (for automation).\n";

// The T:F that --drop takes is tower first, then floor, the same order as the drops described in
// the solve help.
const char* const kSimUsage =
    "Usage: spireleap sim --level N [--start home|level] [--levels FILE] [--data-dir DIR] [--seed S]\n"
    "                     [--offline] [--ads MODE] [ACTION]...\n"
    "Plays the game headless, from level N (--start level, the default) or from the home screen\n"
    "(--start home; N, when given, becomes the saved level, else the saved one is kept), then each\n"
    "ACTION in the order given:\n"
    "  --drop T:F        drag the hero onto floor F of tower T\n"
    "  --drop-at X,Y     drag the hero onto a world point\n"
    "  --click NAME      press a button or toggle of the screen or panel shown (names below), then\n"
    "                    run until the screen or panel shown changes, or for 10 s of game time\n"
    "  --drag WHO:N      in the mine, drag the pool's worker or princess (WHO) onto slot N\n"
    "  --wait SECONDS    let the game run for that long\n"
    "Drops after a level's result are left out. --ads says how rewarded videos answer: ready\n"
    "(shown and rewarded, the default), closed (closed before the reward), none (never ready),\n"
    "test (the ads test mode), offline (no network). Prints one JSON object after the last action:\n"
    "the moves, the level's result, the hero's power (null with no level shown), the screen and\n"
    "panel shown, the saved coins, level and mine (its slots and pool), the scheduled comeback\n"
    "notifications and the analytics events. Without --data-dir the run uses a fresh temporary\n"
    "data folder, so your saved game is never touched.\n";

const char* const kScreenshotsUsage =
    "Usage: spireleap screenshots --out DIR [--levels FILE] [--level N] [--window WxH]\n"
    "Plays a short tour in a window and saves a PNG of each step into DIR: the boot bar, home,\n"
    "level N (1 to 200, 1 by default) before and during a drag, the first change of the hero's\n"
    "power each drop brings (floating from its cause), after each drop, the win panel, the\n"
    "next level and a working mine (its save given coins, mines and workers). The drops are the\n"
    "solver's shortest win of the level. The tour plays from a temporary data folder of its\n"
    "own, removed afterwards. --window sets the window's size (540x960 by default).\n";

// SolveCommand also exits 1 when the search reaches its limit undecided or the file holds no such
// level.
const char* const kSolveUsage =
    "Usage: spireleap solve --level N [--levels FILE]\n"
    "Prints a shortest winning order of drops for level N on one line, each as T:F (floor F of\n"
    "tower T). Exits 1 when the level cannot be won or the level file is faulty.\n";

const char* const kCheckLevelsUsage =
    "Usage: spireleap check-levels [--report] [--chart SVG] [FILE]\n"
    "Checks every level of FILE (the shipped level file by default): its records are well formed\n"
    "and it can be won. Prints one line per level and a summary; exits 1 on any fault.\n"
    "--report adds each level's difficulty (the share of random drop orders that win, counted\n"
    "or estimated, and the ideas on it), a table by twenties and where the curve breaks.\n"
    "--chart writes those measures against the level number as an SVG chart.\n";

const char* const kGenerateLevelsUsage =
    "Usage: spireleap generate-levels --seed S [--out FILE] [--count N]\n"
    "Writes N levels (1 to 1000, 200 by default) made from seed S to FILE, or to standard\n"
    "output without --out. The same seed always gives the same file; FILE is replaced whole\n"
    "or left as it was.\n";

const char* const kPackRigsUsage =
    "Usage: spireleap pack-rigs [--out FILE]\n"
    "Reads every board rig (content/rigs/*.json of the content folder) and writes them, read\n"
    "ahead, to the rig pack the game reads them from (content/rigs/rigs.pack, or FILE). The\n"
    "game takes a rig from the pack only while the pack holds its file's very text, so a rig\n"
    "changed since is read from its file until the pack is written again.\n";

const char* const kNotificationsUsage =
    "Usage: spireleap notifications [--data-dir DIR]\n"
    "Lists the comeback notifications the game has scheduled: delivery time, title, body and\n"
    "icons, tab-separated, one per line.\n";

const char* const kEventsUsage =
    "Usage: spireleap events [--data-dir DIR] [--tail N]\n"
    "Prints the analytics and attribution records the game has made, oldest first (only the\n"
    "last N with --tail): time, source, name and parameters, tab-separated.\n";

bool ParseWindowSize(const std::string& text, int& w, int& h) {
  // Splits at the first x of either case: "540x960" gives "540" and "960", while "540x960x2"
  // leaves "960x2", which the whole-number parser refuses.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // The height is read only after the width has passed, so "540x10" returns false with w already
  // 540 and h untouched; after a false, rely on neither. For "540x", substr starts exactly at the
  // end and gives an empty height, which is refused.
  return ParseWholeNumber(text.substr(0, x), 64, 8192, w) && ParseWholeNumber(text.substr(x + 1), 64, 8192, h);
}

}  // namespace App
