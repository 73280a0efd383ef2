/*
 * Builds the JSON text by appending strings, so key order and line breaks are exactly those
 * written here. LevelsToJson calls List for each array of a level, and List calls Record for each
 * placement.
 */
#include "tools/level_writer.h"

#include <nlohmann/json.hpp>

namespace Tools {
namespace {

// The file keeps the numbers of the kinds.
template <class Id>
std::string Record(const Data::Placement<Id>& s) {
  return "{\"id\": " + std::to_string(static_cast<int>(s.id)) + ", \"Tower\": " + std::to_string(s.Tower) +
         ", \"Floor\": " + std::to_string(s.Floor) + ", \"Dame\": " + nlohmann::json(s.Dame).dump() +
         ", \"Weapon\": " + std::to_string(Data::Index(s.Weapon)) + "}";
}

// The name goes in unescaped, so it must hold no quotes or backslashes. Pass last as true just for
// a level's final list, since JSON forbids a trailing comma.
template <class Id>
void List(std::string& out, const char* name, const std::vector<Data::Placement<Id>>& records, bool last) {
  out += "      \"";
  out += name;
  out += "\": [";
  for (size_t i = 0; i < records.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += "        " + Record(records[i]);
  }
  // An empty list skips this break and closes on its opening line, as in "boss": [].
  if (!records.empty()) out += "\n      ";
  out += last ? "]\n" : "],\n";
}

}  // namespace

std::string LevelsToJson(const std::vector<Data::LevelInfo>& levels) {
  std::string out = "{\n  \"Items\": [\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    const Data::LevelInfo& l = levels[i];
    out += "    {\n      \"Level\": " + std::to_string(l.Level) + ",\n";
    List(out, "player", l.player, false);
    List(out, "enemies", l.enemies, false);
    List(out, "item", l.item, false);
    List(out, "weapon", l.weapon, false);
    List(out, "boss", l.boss, true);
    out += i + 1 == levels.size() ? "    }\n" : "    },\n";
  }
  out += "  ]\n}\n";
  return out;
}

}  // namespace Tools
