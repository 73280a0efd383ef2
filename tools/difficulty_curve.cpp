/*
 * Turns per-level difficulty measures into stretch averages, a list of places where the curve
 * breaks its rules, a Markdown table and an SVG chart. The averaging step is shared: the rule
 * check and the chart both run it on the raw measures, while the table takes stretches already
 * averaged. Levels are held from index 0 but numbered from 1 in all text, so index i is printed as
 * level i + 1. Nothing is kept between calls, and results come back as strings for the caller to
 * print or store.
 */
#include "tools/difficulty_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Tools {
namespace {

// Rounds to the given number of decimals. The buffer holds 31 characters and the terminator;
// snprintf cuts a longer number short instead of writing past it.
std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

std::vector<StretchMeans> ByStretch(const std::vector<Rules::Difficulty>& measures) {
  std::vector<StretchMeans> stretches;
  // With 45 measures the starts are 0, 20 and 40, giving levels 1-20, 21-40 and 41-45.
  for (size_t start = 0; start < measures.size(); start += kStretch) {
    const size_t end = std::min(measures.size(), start + kStretch);
    StretchMeans m;
    m.first = static_cast<int>(start) + 1;
    m.last = static_cast<int>(end);
    for (size_t i = start; i < end; ++i) {
      m.winShare += measures[i].winShare;
      m.shortestWin += measures[i].shortestWin;
      m.losingFirstMoves += measures[i].losingFirstMoves;
      m.ideas += measures[i].ideas;
    }
    // At least 1, because the loop runs only while start is below the size; an empty input gives
    // no stretches and no division.
    const double n = static_cast<double>(end - start);
    m.winShare /= n;
    m.shortestWin /= n;
    m.losingFirstMoves /= n;
    m.ideas /= n;
    stretches.push_back(m);
  }
  return stretches;
}

std::vector<std::string> CurveProblems(const std::vector<Data::LevelInfo>& levels,
                                       const std::vector<Rules::Difficulty>& measures) {
  std::vector<std::string> problems;
  // An undecided level is reported here but still counts in the averages and comparisons below.
  for (size_t i = 0; i < measures.size(); ++i)
    if (!measures[i].decided) problems.push_back("level " + std::to_string(i + 1) + " is not shown winnable");

  // Only whole stretches are compared: a short last one says little about its average.
  std::vector<StretchMeans> stretches = ByStretch(measures);
  // Only the last stretch can be short: 41-45 has 45 - 41 + 1 = 5 levels and is dropped.
  if (!stretches.empty() && stretches.back().last - stretches.back().first + 1 < kStretch) stretches.pop_back();
  // A share of wins is at most 1, so the first stretch takes the else branch and fills hardestName
  // before any message uses it.
  double hardest = 1.0;
  std::string hardestName;
  for (const StretchMeans& s : stretches) {
    const std::string name = "levels " + std::to_string(s.first) + "-" + std::to_string(s.last);
    // A stretch that fails leaves the record alone, so later ones are still held against the
    // lowest average so far. With 0.40, 0.30, 0.35, 0.32, the last two are both reported against
    // the second. An equal average passes.
    if (s.winShare > hardest)
      problems.push_back(name + " are won more often (" + Fixed(s.winShare, 3) + ") than " + hardestName + " (" +
                         Fixed(hardest, 3) + ")");
    else {
      hardest = s.winShare;
      hardestName = name;
    }
  }

  // A boss on the last measured level has no follower to compare. A follower won exactly as often
  // as the boss level is reported too.
  for (size_t i = 0; i + 1 < measures.size() && i < levels.size(); ++i)
    if (!levels[i].boss.empty() && measures[i + 1].winShare <= measures[i].winShare)
      problems.push_back("level " + std::to_string(i + 2) + " after the boss of level " + std::to_string(i + 1) +
                         " is no breather (won " + Fixed(measures[i + 1].winShare, 3) + " against " +
                         Fixed(measures[i].winShare, 3) + ")");

  // Names and the flags from Rules::Ideas share one index, so both must list the ideas in the same
  // order.
  const std::vector<std::string>& names = Rules::IdeaNames();
  std::vector<bool> seen(names.size(), false);
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::vector<bool> ideas = Rules::Ideas(levels[i]);
    std::string fresh;
    int count = 0;
    for (size_t k = 0; k < ideas.size(); ++k)
      if (ideas[k] && !seen[k]) {
        // The count is tested before it is raised, so only the second and later names get " and "
        // in front.
        fresh += (count++ ? " and " : "") + names[k];
        // Marked even when the level is reported, so an idea counts as new only on the first level
        // that has it.
        seen[k] = true;
      }
    if (count > 1) problems.push_back("level " + std::to_string(i + 1) + " brings " + fresh + " at once");
  }
  return problems;
}

std::string StretchTable(const std::vector<StretchMeans>& stretches) {
  std::string table = "| levels | win share | shortest win | losing first drops | ideas |\n|---|---|---|---|---|\n";
  for (const StretchMeans& s : stretches)
    table += "| " + std::to_string(s.first) + "-" + std::to_string(s.last) + " | " + Fixed(s.winShare, 3) + " | " +
             Fixed(s.shortestWin, 1) + " | " + Fixed(s.losingFirstMoves, 1) + " | " + Fixed(s.ideas, 1) + " |\n";
  return table;
}

std::string DifficultyChart(const std::vector<Rules::Difficulty>& measures) {
  // Both functions of a panel must read the same measure, since dots and mean line share one
  // vertical scale.
  struct Panel {
    const char* title;
    std::function<double(const Rules::Difficulty&)> value;
    std::function<double(const StretchMeans&)> mean;
    const char* colour;
    int decimals;
  };
  // Win share has to stay first: the drawing loop recognises it by index 0 to choose its scale and
  // tick decimals.
  const std::vector<Panel> panels = {
      {"win share (drops chosen at random that win)", [](const auto& d) { return d.winShare; },
       [](const StretchMeans& s) { return s.winShare; }, "#c0392b", 2},
      {"shortest win (drops)", [](const auto& d) { return d.shortestWin; },
       [](const StretchMeans& s) { return s.shortestWin; }, "#2471a3", 0},
      {"losing first drops", [](const auto& d) { return d.losingFirstMoves; },
       [](const StretchMeans& s) { return s.losingFirstMoves; }, "#7d3c98", 0},
      {"ideas on the level", [](const auto& d) { return d.ideas; }, [](const StretchMeans& s) { return s.ideas; },
       "#1e8449", 0},
  };
  const std::vector<StretchMeans> stretches = ByStretch(measures);
  const int width = 960, left = 60, right = 20, panelHeight = 170, top = 40, gap = 40;
  const int plotWidth = width - left - right;
  const int height = top + static_cast<int>(panels.size()) * (panelHeight + gap);
  // At least 1, so that x() does not divide by zero when there are no measures.
  const int count = std::max<int>(1, static_cast<int>(measures.size()));
  // Centres each level in a slot of equal width: with 200 levels a slot is 880 / 200 = 4.4 wide
  // and level 1 sits at 62.2.
  auto x = [&](double level) { return left + (level - 0.5) / count * plotWidth; };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                    std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + std::to_string(left) + "\" y=\"22\" font-size=\"15\">Difficulty of levels 1-" +
         std::to_string(measures.size()) + ": dots per level, lines the mean of each twenty</text>\n";
  for (size_t p = 0; p < panels.size(); ++p) {
    const Panel& panel = panels[p];
    const int y0 = top + static_cast<int>(p) * (panelHeight + gap) + 20;
    double highest = 0;
    for (const auto& d : measures) highest = std::max(highest, panel.value(d));
    // Win share always spans 0 to 1; the others round their peak up to a whole number, at least 1,
    // so y() never divides by zero.
    highest = p == 0 ? 1.0 : std::max(1.0, std::ceil(highest));
    // SVG y grows downwards, so a value of 0 lands on the panel's bottom edge and the highest on
    // its top.
    auto y = [&](double v) { return y0 + panelHeight - v / highest * panelHeight; };
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y0 - 6) + "\">" + panel.title + "</text>\n";
    svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y0) + "\" width=\"" +
           std::to_string(plotWidth) + "\" height=\"" + std::to_string(panelHeight) +
           "\" fill=\"none\" stroke=\"#999\"/>\n";
    for (double tick : {0.0, 0.5, 1.0}) {
      const double v = tick * highest;
      svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + Fixed(y(v) + 4, 1) + "\" text-anchor=\"end\">" +
             Fixed(v, p == 0 ? 1 : 0) + "</text>\n";
      svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(left + plotWidth) + "\" y1=\"" +
             Fixed(y(v), 1) + "\" y2=\"" + Fixed(y(v), 1) + "\" stroke=\"#eee\"/>\n";
    }
    // Labels mark the right edge of a level's slot, not its dot, so 20 stands where one stretch
    // ends and the next begins.
    for (int level = 0; level <= count; level += kStretch) {
      const double lx = x(level + 0.5);
      svg += "<text x=\"" + Fixed(lx, 1) + "\" y=\"" + std::to_string(y0 + panelHeight + 14) +
             "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
    }
    for (size_t i = 0; i < measures.size(); ++i)
      svg += "<circle cx=\"" + Fixed(x(static_cast<double>(i) + 1), 1) + "\" cy=\"" +
             Fixed(y(panel.value(measures[i])), 1) + "\" r=\"2\" fill=\"" + panel.colour +
             "\" fill-opacity=\"0.6\"/>\n";
    std::string points;
    for (const StretchMeans& s : stretches) {
      const double v = y(panel.mean(s));
      // Two points at the same height make a flat line. One stretch ends at x(20.5) and the next
      // starts there, so the polyline joins them with a vertical step.
      points +=
          Fixed(x(s.first - 0.5), 1) + "," + Fixed(v, 1) + " " + Fixed(x(s.last + 0.5), 1) + "," + Fixed(v, 1) + " ";
    }
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + panel.colour + "\" stroke-width=\"2\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace Tools
