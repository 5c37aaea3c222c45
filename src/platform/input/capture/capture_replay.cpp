/*
 * Turns a capture document into rows with absolute frame numbers and plays them into an engine
 * frame by frame. Load reads the text, lets Recover shorten it when it is not whole JSON, and
 * hands the result to Parse. Parse checks the length and number types of each row, so Apply can
 * index the values without checking again. FeedFrame walks the rows with a cursor that only moves
 * forward, so frames have to be asked for in rising order and a second playback needs a freshly
 * loaded replay.
 */
#include "platform/input/capture/capture_replay.h"

#include "platform/input/capture/capture_format.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/storage/file_io.h"
#include "platform/ui/screen.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& problem) {
  throw CaptureReplayError(file + ": " + place + ": " + problem);
}

// The values each kind of row carries after its frame and kind.
size_t ValuesOf(int kind) {
  switch (kind) {
    case capture::kPosition:
    case capture::kButton:
    case capture::kKey:
      return 2;
    case capture::kTouch:
      return 4;
    case capture::kPause:
      return 1;
    case capture::kScreen:
      return 6;
    default:
      // kReleaseAll and kMark land here, so Parse accepts their rows only with exactly two
      // entries, the frame count and the kind.
      return 0;
  }
}

// A capture whose last write was cut off: the document up to its last whole row, closed.
std::optional<Json> Recover(const std::string& text) {
  // The match is on this exact spelling, one space included; a cut file spaced otherwise is not
  // recovered.
  const size_t feed = text.find("\"feed\": [");
  if (feed == std::string::npos) return std::nullopt;
  size_t end = text.size();
  for (int attempt = 0; attempt < 64; ++attempt) {
    // Steps back one ']' at a time until the text before it, closed with "]}", parses. For a feed
    // cut as [[0,0,5,5],[2,0,7 the last ']' ends the first row, so that row is kept and the half
    // one dropped. Anything behind the feed is dropped too, so a length written there is lost and
    // Parse falls back to the last row's frame.
    end = text.rfind(']', end - 1);
    // A ']' before the feed belongs to the start state, so a capture cut before its first whole
    // row gives nothing.
    if (end == std::string::npos || end <= feed) return std::nullopt;
    Json document = Json::parse(text.substr(0, end + 1) + "]}", nullptr, false);
    if (!document.is_discarded()) return document;
    if (end == 0) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool CaptureReplay::IsCapture(const Json& document) {
  return document.is_object() && document.contains("capture");
}

bool CaptureReplay::IsCaptureFile(const std::string& file) {
  std::optional<std::string> text = FileIO::ReadAllText(file);
  if (!text) return false;
  Json document = Json::parse(*text, nullptr, false);
  if (!document.is_discarded()) return IsCapture(document);
  // Text that is not whole JSON still counts when "capture" is the first key after the opening
  // brace: {"capture": {... passes, {"steps": ["capture" does not.
  const size_t brace = text->find_first_not_of(" \t\r\n");
  return brace != std::string::npos && text->compare(brace, 1, "{") == 0 &&
         text->find("\"capture\"", brace) == text->find_first_not_of(" \t\r\n", brace + 1);
}

CaptureReplay CaptureReplay::Load(const std::string& file) {
  std::string error;
  std::optional<std::string> text = FileIO::ReadAllText(file, &error);
  if (!text) throw CaptureReplayError(file + ": cannot read: " + error);
  Json document = Json::parse(*text, nullptr, false);
  bool recovered = false;
  if (document.is_discarded()) {
    std::optional<Json> whole = Recover(*text);
    if (!whole)
      throw CaptureReplayError(file + ": not a capture file (invalid JSON, and no whole rows to recover)");
    document = std::move(*whole);
    recovered = true;
  }
  CaptureReplay replay = Parse(document, file);
  // Parse builds a new replay with the flag false, so it can be set only afterwards.
  replay.recovered_ = recovered;
  return replay;
}

CaptureReplay CaptureReplay::Parse(const Json& document, const std::string& file) {
  if (!IsCapture(document)) Fail(file, "capture", "missing: not a capture file");
  CaptureReplay replay;
  try {
    replay.start_ = CaptureStart::FromJson(document["capture"]);
  } catch (const std::runtime_error& error) {
    // The message already begins with "capture." and the place, so only the file name is put
    // before it.
    throw CaptureReplayError(file + ": " + error.what());
  }
  if (!document.contains("feed") || !document["feed"].is_array())
    Fail(file, "feed", "expected a list of rows");
  const Json& feed = document["feed"];
  uint64_t frame = 0;
  for (size_t i = 0; i < feed.size(); ++i) {
    const std::string place = "feed[" + std::to_string(i) + "]";
    const Json& entry = feed[i];
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_number_unsigned() ||
        !entry[1].is_number_integer())
      Fail(file, place, "expected [frames since the row before, kind, values...]");
    Row row;
    // Rows hold the distance from the row before, so counts of 0, 3, 0 become frames 0, 3, 3. The
    // sum never steps back within a normal count, which is the order FeedFrame relies on.
    frame += entry[0].get<uint64_t>();
    row.frame = frame;
    row.kind = entry[1].get<int>();
    // The range test needs kPosition to stay the lowest kind and kMark the highest.
    if (row.kind < capture::kPosition || row.kind > capture::kMark)
      Fail(file, place, "unknown kind " + entry[1].dump());
    if (entry.size() != 2 + ValuesOf(row.kind))
      Fail(file, place,
           "kind " + std::to_string(row.kind) + " takes " + std::to_string(ValuesOf(row.kind)) + " values");
    for (size_t v = 2; v < entry.size(); ++v) {
      if (!entry[v].is_number()) Fail(file, place, "values must be numbers");
      row.values.push_back(entry[v].get<double>());
    }
    // Apply casts this value to TouchPhase, so fractions such as 2.5 are refused. The range is
    // tested first because converting a double that does not fit an int is undefined.
    if (row.kind == capture::kTouch &&
        (row.values[1] < 0 || row.values[1] > 4 || row.values[1] != int(row.values[1])))
      Fail(file, place, "a touch phase is 0 to 4");
    if (row.kind == capture::kScreen && (row.values[0] < 1 || row.values[1] < 1))
      Fail(file, place, "a screen is at least 1 x 1 pixels");
    // A mark feeds nothing, but its frames were already added above: a mark 4 frames after a row
    // at frame 10 makes the length 14.
    if (row.kind != capture::kMark) replay.rows_.push_back(std::move(row));
  }
  replay.length_ = frame;
  if (document.contains("length")) {
    // A stated length may exceed the last row's frame, which keeps the quiet frames at the end,
    // but may not fall short of it.
    if (!document["length"].is_number_unsigned() || document["length"].get<uint64_t>() < frame)
      Fail(file, "length", "expected the number of frames (at least the last row's frame)");
    replay.length_ = document["length"].get<uint64_t>();
  }
  return replay;
}

// Has to run before the engine's frame, since fed input is applied at the start of that frame's
// updates. Rows of skipped frames are not lost: asking for 0 and then 5 applies rows 1 to 5 in
// order.
void CaptureReplay::FeedFrame(Engine& engine, uint64_t frame) {
  while (next_ < rows_.size() && rows_[next_].frame <= frame) Apply(engine, rows_[next_++]);
}

// Only a pause uses `engine`; input goes to whichever engine is current and the screen is shared,
// so `engine` has to be the current one.
void CaptureReplay::Apply(Engine& engine, const Row& row) {
  const std::vector<double>& v = row.values;
  auto at = [&](size_t i) { return Vector2(static_cast<float>(v[i]), static_cast<float>(v[i + 1])); };
  switch (row.kind) {
    case capture::kPosition:
      Input::Feed({InputFeed::Kind::Position, 0, false, at(0)});
      break;
    case capture::kButton:
      Input::Feed({InputFeed::Kind::Button, static_cast<int>(v[0]), v[1] != 0, {}});
      break;
    case capture::kKey:
      Input::Feed({InputFeed::Kind::Key, static_cast<int>(v[0]), v[1] != 0, {}});
      break;
    case capture::kTouch:
      // A touch row is finger, phase, x, y, hence the position from index 2.
      Input::Feed({InputFeed::Kind::Touch, static_cast<int>(v[0]), false, at(2),
                   static_cast<TouchPhase>(static_cast<int>(v[1]))});
      break;
    case capture::kReleaseAll:
      Input::Feed({InputFeed::Kind::ReleaseAll, 0, false, {}});
      break;
    case capture::kPause:
      engine.SetApplicationPaused(v[0] != 0);
      break;
    case capture::kScreen:
      Screen::SetResolution(static_cast<int>(v[0]), static_cast<int>(v[1]));
      Screen::SetSafeArea(Rect(float(v[2]), float(v[3]), float(v[4]), float(v[5])));
      break;
    default:
      break;
  }
}

}  // namespace engine
