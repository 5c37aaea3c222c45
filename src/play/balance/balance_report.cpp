/*
 * Judges the played seeds against the aims and words the outcome as a CSV table, a JSON document,
 * an HTML page and a terminal line. Everything is computed on demand from the options and results
 * taken at construction, which no method changes, so calls may come in any order. Misses decides
 * for one seed, and the JSON, the page and AllMisses all go through it, so they agree. Times stay
 * in game seconds until they are printed, while the window and the level 6 aim are given in
 * minutes.
 */
#include "play/balance/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace play::balance {
namespace {

std::string Fixed(double value, int digits = 1) {
  // snprintf cuts a number too long for the buffer instead of writing past it.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// An absent time becomes an empty CSV cell, which keeps it apart from a real 0.0.
std::string OptionalFixed(const std::optional<double>& value) {
  return value ? Fixed(*value) : std::string();
}

// A field is quoted only when it holds a comma, a quote or a newline, and quotes inside it are
// doubled: a "b" becomes "a ""b""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Each input character is looked at once, so the & of an entity just written is not escaped again.
// The double quote is covered because Html also puts this text inside quoted attributes.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace

BalanceReport::BalanceReport(BalanceOptions options, std::vector<SeedResult> results)
    : options_(std::move(options)), results_(std::move(results)) {}

std::string BalanceReport::Clock(double seconds) {
  // Rounding comes before the split, so 59.7 s gives 1:00 and not 0:60. Minutes do not roll over
  // into hours: 3725 s gives 62:05. Negative input counts as 0, since the remainder would
  // otherwise carry a minus sign.
  const long whole = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::vector<std::string> BalanceReport::Misses(const SeedResult& r) const {
  std::vector<std::string> misses;
  const std::string seed = "seed " + std::to_string(r.seed) + ": ";
  // A run without a report has no measured times, so this one line replaces all the other checks.
  if (!r.ran) return {seed + "no report (" + r.problem + ")"};
  if (!r.completed) misses.push_back(seed + "not complete after " + Clock(r.gameSeconds));
  // The window applies to completed runs only; an incomplete one has already been listed above.
  // Both ends are inside: with a window of 30-45, a finish at 2700 s is exactly 45 minutes and
  // passes, while 2701 s misses.
  if (r.completed && options_.window) {
    const double minutes = r.gameSeconds / 60;
    if (minutes < options_.window->low || minutes > options_.window->high)
      misses.push_back(seed + "finished at " + Clock(r.gameSeconds) + ", outside " +
                       Fixed(options_.window->low, 0) + "-" + Fixed(options_.window->high, 0) + " minutes");
  }
  // This aim also holds for runs that did not complete, so one seed can give two lines here.
  if (options_.maxIdleSeconds && r.longestIdleSeconds > *options_.maxIdleSeconds)
    misses.push_back(seed + "idle for " + Fixed(r.longestIdleSeconds) + " s at a stretch, over " +
                     Fixed(*options_.maxIdleSeconds) + " s");
  if (options_.maxEndMinutes && r.completed) {
    const std::optional<double> end = r.Level6ToComplete();
    // A completed run without a level 6 time has nothing to compare and passes this aim.
    if (end && *end > *options_.maxEndMinutes * 60)
      misses.push_back(seed + "level 6 to complete took " + Clock(*end) + ", over " +
                       Fixed(*options_.maxEndMinutes, 1) + " minutes");
  }
  return misses;
}

std::vector<std::string> BalanceReport::AllMisses() const {
  std::vector<std::string> all;
  for (const SeedResult& result : results_)
    for (std::string& miss : Misses(result)) all.push_back(std::move(miss));
  return all;
}

int BalanceReport::CompletedCount() const {
  return static_cast<int>(
      std::count_if(results_.begin(), results_.end(), [](const SeedResult& r) { return r.completed; }));
}

double BalanceReport::FinishPercentile(double fraction) const {
  std::vector<double> finishes;
  for (const SeedResult& r : results_)
    if (r.completed) finishes.push_back(r.gameSeconds);
  // 0 stands for "no run completed". Callers test CompletedCount first so that it is not shown as
  // a finish time.
  if (finishes.empty()) return 0;
  std::sort(finishes.begin(), finishes.end());
  // Nearest rank, so the answer is a time some run really had, with no interpolation. With 5
  // finishes, 0.1 gives ceil(0.5) = 1, the fastest; 0.5 gives ceil(2.5) = 3, the middle one; 0.9
  // gives ceil(4.5) = 5, the slowest. The clamp keeps a fraction of 0 from yielding rank 0, whose
  // index would wrap around.
  const double rank = std::ceil(fraction * static_cast<double>(finishes.size()));
  const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(finishes.size()))) - 1;
  return finishes[index];
}

std::vector<BoardTotal> BalanceReport::BoardTotals() const {
  std::map<std::pair<std::string, std::string>, BoardTotal> totals;
  for (const SeedResult& r : results_)
    for (const SeedWait& wait : r.waits) {
      // The key is board and resource together, so a board waiting for two resources has two
      // totals. The run count goes up once per entry, which relies on a run listing each pair
      // once.
      BoardTotal& total = totals[{wait.board, wait.resource}];
      total.board = wait.board;
      total.resource = wait.resource;
      total.seconds += wait.seconds;
      ++total.runs;
    }
  std::vector<BoardTotal> list;
  for (auto& [key, total] : totals) list.push_back(total);
  std::sort(list.begin(), list.end(), [](const BoardTotal& a, const BoardTotal& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.board < b.board;
  });
  return list;
}

int BalanceReport::MaxLevel() const {
  // Starting at 1 means that without any level times the CSV gets no level columns, as those begin
  // at level 2.
  int level = 1;
  // The keys are in ascending order, so the last one is the highest level this run reached.
  for (const SeedResult& r : results_)
    if (!r.levelSeconds.empty()) level = std::max(level, r.levelSeconds.rbegin()->first);
  return level;
}

std::string BalanceReport::Csv() const {
  std::ostringstream csv;
  csv << "seed,completed,finish_s";
  // The header and the rows both loop up to MaxLevel over all runs. A run that stopped earlier
  // therefore writes empty cells and the later columns stay aligned.
  for (int level = 2; level <= MaxLevel(); ++level) csv << ",level" << level << "_s";
  csv << ",to_level6_s,to_last_house_s,to_complete_s,level6_to_complete_s,longest_idle_s,idle_share,goals,"
         "stucks,"
         "last_board_paid\n";
  for (const SeedResult& r : results_) {
    csv << r.seed << "," << (r.completed ? 1 : 0) << ","
        << (r.completed ? Fixed(r.gameSeconds) : std::string());
    for (int level = 2; level <= MaxLevel(); ++level) csv << "," << OptionalFixed(r.LevelSeconds(level));
    csv << "," << OptionalFixed(r.ToLevel6()) << "," << OptionalFixed(r.lastHouseSeconds) << ","
        << (r.completed ? Fixed(r.gameSeconds) : std::string()) << "," << OptionalFixed(r.Level6ToComplete())
        << "," << Fixed(r.longestIdleSeconds) << "," << Fixed(r.IdleShare(), 4) << "," << r.goals << ","
        << r.stucks << "," << CsvField(r.lastBoardPaid) << "\n";
  }
  return csv.str();
}

engine::Json BalanceReport::ToJson() const {
  engine::Json aims = {{"complete", true}, {"minutes", options_.minutes}};
  // Optional aims are written only when set, so a missing key means the aim was not asked for.
  if (options_.window) aims["windowMinutes"] = {options_.window->low, options_.window->high};
  if (options_.maxIdleSeconds) aims["maxIdleSeconds"] = *options_.maxIdleSeconds;
  if (options_.maxEndMinutes) aims["maxLevel6ToCompleteMinutes"] = *options_.maxEndMinutes;
  engine::Json runs = engine::Json::array();
  for (const SeedResult& r : results_) {
    engine::Json run = r.ToJson();
    run["misses"] = Misses(r);
    runs.push_back(std::move(run));
  }
  // The mean is spread over all runs, including those that never waited: 120 s in 2 of 4 runs
  // gives meanSeconds 30 with runsWaited 2.
  engine::Json boards = engine::Json::array();
  for (const BoardTotal& total : BoardTotals())
    boards.push_back(
        {{"board", total.board},
         {"resource", total.resource},
         {"totalSeconds", total.seconds},
         {"meanSeconds", results_.empty() ? 0.0 : total.seconds / static_cast<double>(results_.size())},
         {"runsWaited", total.runs}});
  // Without a completed run the percentiles become null, because the 0 from FinishPercentile would
  // read as a finish at the start.
  const bool any = CompletedCount() > 0;
  return {{"seeds", {options_.firstSeed, options_.lastSeed}},
          {"aims", aims},
          {"completed", CompletedCount()},
          {"runs", static_cast<int>(results_.size())},
          {"finishSeconds",
           {{"p10", any ? engine::Json(FinishPercentile(0.1)) : engine::Json()},
            {"median", any ? engine::Json(FinishPercentile(0.5)) : engine::Json()},
            {"p90", any ? engine::Json(FinishPercentile(0.9)) : engine::Json()}}},
          {"misses", AllMisses()},
          {"boards", boards},
          {"seedRuns", runs}};
}

std::string BalanceReport::Summary() const {
  std::ostringstream text;
  text << CompletedCount() << "/" << results_.size() << " seeds complete";
  if (CompletedCount() > 0)
    text << "; finish p10 " << Clock(FinishPercentile(0.1)) << ", median " << Clock(FinishPercentile(0.5))
         << ", p90 " << Clock(FinishPercentile(0.9));
  // Both maxima start at 0, so when no run has a level 6 to complete time the summary shows 0:00.
  double longestIdle = 0, longestEnd = 0;
  for (const SeedResult& r : results_) {
    longestIdle = std::max(longestIdle, r.longestIdleSeconds);
    if (auto end = r.Level6ToComplete()) longestEnd = std::max(longestEnd, *end);
  }
  text << "; longest idle " << Fixed(longestIdle) << " s; longest level 6 to complete " << Clock(longestEnd);
  return text.str();
}

std::string BalanceReport::Html(const std::vector<std::string>& pictures) const {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Village balance, seeds "
       << options_.firstSeed << "-" << options_.lastSeed
       << "</title>\n<style>body{font-family:sans-serif;margin:2em}"
       << "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:2px 6px;text-align:right}"
       << "tr.miss{background:#fdd}img{max-width:48%;margin:4px}</style></head><body>\n";
  page << "<h1>Village balance, seeds " << options_.firstSeed << "-" << options_.lastSeed << "</h1>\n<p>"
       << HtmlEscaped(Summary()) << ".</p>\n";
  const std::vector<std::string> misses = AllMisses();
  if (misses.empty()) {
    page << "<p>Every seed meets the aims.</p>\n";
  } else {
    page << "<p>Aims missed:</p><ul>\n";
    for (const std::string& miss : misses) page << "<li>" << HtmlEscaped(miss) << "</li>\n";
    page << "</ul>\n";
  }
  for (const std::string& picture : pictures)
    page << "<a href=\"" << HtmlEscaped(picture) << "\"><img src=\"" << HtmlEscaped(picture) << "\" alt=\""
         << HtmlEscaped(picture) << "\"></a>\n";
  page
      << "<h2>Runs</h2>\n<table><tr><th>seed</th><th>complete</th><th>finish</th><th>level 6</th>"
      << "<th>last house</th><th>level 6 to complete</th><th>longest idle s</th><th>idle %</th><th>goals</th>"
      << "<th>stucks</th><th>last board paid</th><th>waited longest on</th></tr>\n";
  auto clock = [](const std::optional<double>& seconds) {
    return seconds ? Clock(*seconds) : std::string("-");
  };
  for (const SeedResult& r : results_) {
    // The first wait is taken as the longest. Nothing here sorts the waits, so this depends on the
    // order in which the run's report listed them.
    const std::string waited = r.waits.empty() ? std::string("-")
                                               : r.waits.front().board + " (" + r.waits.front().resource +
                                                     ", " + Clock(r.waits.front().seconds) + ")";
    // The finish column shows the time played even when the run did not complete, unlike the CSV,
    // which leaves that cell empty; the "complete" column tells the two apart.
    page << "<tr" << (Misses(r).empty() ? "" : " class=\"miss\"") << "><td>" << r.seed << "</td><td>"
         << (r.completed ? "yes" : "no") << "</td><td>" << Clock(r.gameSeconds) << "</td><td>"
         << clock(r.ToLevel6()) << "</td><td>" << clock(r.lastHouseSeconds) << "</td><td>"
         << clock(r.Level6ToComplete()) << "</td><td>" << Fixed(r.longestIdleSeconds) << "</td><td>"
         << Fixed(100 * r.IdleShare()) << "</td><td>" << r.goals << "</td><td>" << r.stucks << "</td><td>"
         << HtmlEscaped(r.lastBoardPaid) << "</td><td>" << HtmlEscaped(waited) << "</td></tr>\n";
  }
  page << "</table>\n<p>Data: <a href=\"runs.csv\">runs.csv</a>, <a href=\"balance.json\">balance.json</a>; "
          "each "
          "run's report and log in <a href=\"seeds/\">seeds/</a>.</p>\n</body></html>\n";
  return page.str();
}

}  // namespace play::balance
