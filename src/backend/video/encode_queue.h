#pragma once
// Encodes on a second thread while the game renders the next frame: the game thread fills a frame
// (picture and that frame's sound) and pushes it; the worker hands it to the VideoOutput and returns
// the buffers for reuse. At most `depth` frames wait, so memory stays bounded when encoding is
// slower than rendering.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class VideoOutput;

class EncodeQueue {
 public:
  struct Frame {
    std::vector<uint8_t> pixels;  // RGBA, bottom row first
    std::vector<float> samples;   // interleaved stereo
  };

  explicit EncodeQueue(VideoOutput& writer, int depth = 3);
  // Stops the worker; frames still queued are dropped (the writer then removes its unfinished file).
  ~EncodeQueue();
  EncodeQueue(const EncodeQueue&) = delete;
  EncodeQueue& operator=(const EncodeQueue&) = delete;

  // An empty frame whose buffers may be reused from an encoded one.
  Frame TakeEmpty();
  // Queues a filled frame; waits while `depth` frames are queued. Throws the worker's error, if any.
  void Push(Frame frame);
  // Waits until every queued frame is encoded, then finishes the file (VideoOutput::Finish).
  void Finish();
  // Frames encoded so far.
  int64_t encoded() const;

 private:
  void Work();
  void StopWorker();
  void RethrowWorkerError();

  VideoOutput& writer_;
  const size_t depth_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> queued_;
  std::vector<Frame> spare_;
  std::exception_ptr error_;
  bool stopping_ = false;
  bool busy_ = false;
  int64_t encoded_ = 0;
  std::thread worker_;
};

}  // namespace backend
