/*
 * Runs the video writer on a worker thread so that the caller only waits when the queue is full.
 * Push adds frames, the worker writes them in order, and used frames go to a spare list for
 * TakeEmpty. The shared state is guarded by mutex_, and changed_ signals every change that either
 * side waits for. A writer error ends the worker and is thrown again by Push and Finish.
 */
#include "backend/video/encode_queue.h"

#include "backend/video/video_output.h"

namespace backend {

// A depth of 0 would make Push wait forever, so it is at least 1. The thread uses the other
// members at once, so they must be initialised before worker_.
EncodeQueue::EncodeQueue(VideoOutput& writer, int depth)
    : writer_(writer), depth_(static_cast<size_t>(depth < 1 ? 1 : depth)), worker_([this] { Work(); }) {}

EncodeQueue::~EncodeQueue() {
  StopWorker();
}

void EncodeQueue::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Waiting frames are dropped; Finish avoids this by waiting for an empty queue first.
    queued_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

EncodeQueue::Frame EncodeQueue::TakeEmpty() {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) return Frame{};
  // A reused frame still holds its old pixels and samples.
  Frame frame = std::move(spare_.back());
  spare_.pop_back();
  return frame;
}

void EncodeQueue::RethrowWorkerError() {
  if (error_) std::rethrow_exception(error_);
}

void EncodeQueue::Push(Frame frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return error_ || queued_.size() < depth_; });
  RethrowWorkerError();
  queued_.push_back(std::move(frame));
  changed_.notify_all();
}

void EncodeQueue::Finish() {
  {
    std::unique_lock lock(mutex_);
    // busy_ covers the frame that has left the queue but is still being written.
    changed_.wait(lock, [&] { return error_ || (queued_.empty() && !busy_); });
    RethrowWorkerError();
  }
  StopWorker();
  // The worker has ended by now, so the writer is not used by two threads at once.
  writer_.Finish();
}

int64_t EncodeQueue::encoded() const {
  std::lock_guard lock(mutex_);
  return encoded_;
}

void EncodeQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    Frame frame = std::move(queued_.front());
    queued_.pop_front();
    busy_ = true;
    // Encoding runs without the lock, so Push can go on filling the queue meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try {
      writer_.AddVideoFrame(frame.pixels.data());
      // Two floats make one stereo frame: 1600 floats are 800 frames.
      writer_.AddAudio(frame.samples.data(), static_cast<int>(frame.samples.size() / 2));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    if (failure) {
      error_ = failure;
      changed_.notify_all();
      return;
    }
    ++encoded_;
    spare_.push_back(std::move(frame));
    changed_.notify_all();
  }
}

}  // namespace backend
