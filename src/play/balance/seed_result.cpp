/*
 * Reads one autoplay report into a SeedResult, derives the stretches between its milestones and
 * writes it all out again as JSON. FromReport does not pass on errors in the report: it returns a
 * result with ran unset and problem filled. The derived times are computed on each call and are
 * nullopt when a milestone they need was not reached, which ToJson turns into null.
 */
#include "play/balance/seed_result.h"

#include <algorithm>

namespace play::balance {
namespace {

// Null keeps the key present, so a reader can tell "not reached" from a time of 0.
engine::Json Optional(const std::optional<double>& value) {
  return value ? engine::Json(*value) : engine::Json();
}

}  // namespace

SeedResult SeedResult::FromReport(std::uint32_t seed, const engine::Json& report) {
  SeedResult result;
  result.seed = seed;
  // at throws on a missing key and get on a wrong type, so one handler covers all required fields.
  try {
    result.completed = report.at("completed").get<bool>();
    result.gameSeconds = report.at("gameSeconds").get<double>();
    for (const engine::Json& mark : report.at("levels"))
      result.levelSeconds[mark.at("level").get<int>()] = mark.at("gameSeconds").get<double>();
    // The key may be absent or null when there was no last house; both leave the optional empty.
    // The type test keeps a null from throwing in get.
    if (const auto found = report.find("lastHouseSeconds"); found != report.end() && found->is_number())
      result.lastHouseSeconds = found->get<double>();
    result.longestIdleSeconds = report.at("longestIdleSeconds").get<double>();
    result.idleSeconds = report.at("idleSeconds").get<double>();
    result.goals = report.at("goals").get<int>();
    result.stucks = report.at("stucks").get<int>();
    result.lastBoardPaid = report.value("lastBoardPaid", std::string());
    // Waits are kept in the report's order, which matters to readers that take the first one as
    // the longest.
    if (const auto found = report.find("boardWaits"); found != report.end())
      for (const engine::Json& wait : *found)
        result.waits.push_back({wait.at("board").get<std::string>(), wait.at("resource").get<std::string>(),
                                wait.at("seconds").get<double>()});
    // Set last, so it is true only once every field has been read.
    result.ran = true;
  } catch (const std::exception& error) {
    // Drops the fields read before the error, so a half-read report cannot pass for a played run.
    // That also clears the seed, which is why it is set again.
    result = SeedResult{};
    result.seed = seed;
    result.problem = std::string("the report is not an autoplay report: ") + error.what();
  }
  return result;
}

std::optional<double> SeedResult::LevelSeconds(int level) const {
  const auto found = levelSeconds.find(level);
  if (found == levelSeconds.end()) return std::nullopt;
  return found->second;
}

std::optional<double> SeedResult::Level6ToLastHouse() const {
  if (!ToLevel6() || !lastHouseSeconds) return std::nullopt;
  // Held at 0 for a last house that came before level 6: with the house at 1380 s and level 6 at
  // 1500 s the stretch is 0, not -120.
  return std::max(0.0, *lastHouseSeconds - *ToLevel6());
}

std::optional<double> SeedResult::LastHouseToComplete() const {
  if (!completed || !lastHouseSeconds) return std::nullopt;
  return std::max(0.0, gameSeconds - *lastHouseSeconds);
}

std::optional<double> SeedResult::Level6ToComplete() const {
  // gameSeconds is the finish time only for a completed run; otherwise it is merely how long the
  // run played.
  if (!completed || !ToLevel6()) return std::nullopt;
  return std::max(0.0, gameSeconds - *ToLevel6());
}

engine::Json SeedResult::ToJson() const {
  // Starting from object() makes a run without levels write {} instead of null. JSON keys are
  // strings, hence to_string: level 2 at 310 s becomes "2": 310.
  engine::Json levels = engine::Json::object();
  for (const auto& [level, seconds] : levelSeconds) levels[std::to_string(level)] = seconds;
  engine::Json waitList = engine::Json::array();
  for (const SeedWait& wait : waits)
    waitList.push_back({{"board", wait.board}, {"resource", wait.resource}, {"seconds", wait.seconds}});
  // finishSeconds is null unless the run completed, while playedSeconds is written either way: a
  // run stopped at 2700 s has null and 2700.
  engine::Json json = {{"seed", seed},
                       {"ran", ran},
                       {"completed", completed},
                       {"finishSeconds", completed ? engine::Json(gameSeconds) : engine::Json()},
                       {"playedSeconds", gameSeconds},
                       {"levelSeconds", levels},
                       {"toLevel6Seconds", Optional(ToLevel6())},
                       {"lastHouseSeconds", Optional(lastHouseSeconds)},
                       {"level6ToLastHouseSeconds", Optional(Level6ToLastHouse())},
                       {"lastHouseToCompleteSeconds", Optional(LastHouseToComplete())},
                       {"level6ToCompleteSeconds", Optional(Level6ToComplete())},
                       {"longestIdleSeconds", longestIdleSeconds},
                       {"idleShare", IdleShare()},
                       {"goals", goals},
                       {"stucks", stucks},
                       {"lastBoardPaid", lastBoardPaid},
                       {"waits", waitList}};
  // The key appears only when something went wrong, so its presence marks a failed run.
  if (!problem.empty()) json["problem"] = problem;
  return json;
}

}  // namespace play::balance
