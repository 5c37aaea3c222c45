#pragma once
// The capture file: a timeline in the format --input reads, with the start state and every input change
// of a run, by frame. It is JSON:
//
//   {"capture": {"version": "1.0.0", "scene": "village.json", "sceneHash": "…", "seed": 12345,
//                "step": 0.0166667, "screen": [540, 960], "safeArea": [0, 0, 540, 960],
//                "files": {"worldData.txt": "…"}, "keyValues": {"levelIndex": 2, …}},
//    "events": [],
//    "feed": [[0, 6, 540, 960, 0, 0, 540, 960], [12, 0, 270, 240], [0, 1, 0, 1], …],
//    "length": 3600}
//
// Every frame runs one step of real and game time. A row of "feed" is [frames since the row before, kind,
// values…], fed before that frame; `length` is the number of frames the capture holds. Kinds:
//   0 pointer position x y        1 button index down(0/1)      2 key code down(0/1)
//   3 touch finger phase x y      4 release everything held     5 application pause paused(0/1)
//   6 screen width height and safe area x y width height       7 mark (rows end here at a flush)
// Positions are pixels with the origin at the lower left. The file is rewritten in place as it grows: a kill
// leaves it whole up to the last flush, and a torn last write loses only the rows after the last whole one.
namespace engine::capture {

enum RowKind : int {
  kPosition = 0,
  kButton = 1,
  kKey = 2,
  kTouch = 3,
  kReleaseAll = 4,
  kPause = 5,
  kScreen = 6,
  kMark = 7,
};

}  // namespace engine::capture
