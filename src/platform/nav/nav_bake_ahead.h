#pragma once
// Bakes navigation meshes ahead of need on a worker thread, so that a bake whose geometry is known
// before it happens (the next level's) costs its frame no bake. The frame thread gathers the input and
// hands a copy over with its key (NavBakeCache::KeyOf); the worker loads the mesh kept for that key
// (nav_bake_cache.h) or bakes it with NavMeshBuilder, as a bake on the frame would, so the mesh is
// byte for byte the one that bake gives.
//
// One request waits at a time: a newer one replaces a request not yet started, and a bake under way
// runs to its end. Finished meshes are held by key (the last kHeld), so the mesh of superseded
// geometry never stands in for other geometry. The destructor lets a bake under way finish, drops the
// waiting request and writes the meshes handed to Keep().
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/nav/nav_build_input.h"

namespace engine {

class NavBakeAhead {
 public:
  static constexpr std::size_t kHeld = 4;

  NavBakeAhead();
  ~NavBakeAhead();
  NavBakeAhead(const NavBakeAhead&) = delete;
  NavBakeAhead& operator=(const NavBakeAhead&) = delete;

  // Asks for the mesh of `input` under `key`; nothing happens when it is held, under way or waiting.
  void Request(std::uint64_t key, NavBuildInput input, const NavBuildSettings& settings);

  struct Mesh {
    std::string tile;  // a Detour tile; empty when the input has no walkable ground
    bool baked;        // false: read from a kept file
  };
  // The mesh of `key`: a held one at once, one under way after waiting for it. Nothing when it was not
  // asked for, was superseded or failed (a bake on the frame then reports the failure), or is still
  // waiting to start (that request is dropped: the caller bakes it now).
  std::optional<Mesh> Take(std::uint64_t key);
  // Writes `tile` to the kept bakes under `key`, on the worker.
  void Keep(std::uint64_t key, std::string tile);
  // Waits until no request waits or is under way and every Keep() is written.
  void Settle();

  struct Counts {
    long long requests = 0;    // taken up (not a repeat of a held, waiting or running key)
    long long bakes = 0;       // baked on the worker
    long long loads = 0;       // read from a kept file on the worker
    long long superseded = 0;  // replaced before they started
    long long waits = 0;       // Take() that waited for a bake under way
  };
  Counts counts() const;

 private:
  struct Job {
    std::uint64_t key;
    NavBuildInput input;
    NavBuildSettings settings;
  };
  struct Held {
    std::uint64_t key;
    std::optional<Mesh> mesh;  // nothing: the bake failed
  };
  struct KeepJob {
    std::uint64_t key;
    std::string tile;
  };

  void Run();
  std::optional<Mesh> Produce(const Job& job);
  const Held* Find(std::uint64_t key) const;
  bool Idle() const { return !waiting_ && !underWay_ && toKeep_.empty() && !keeping_; }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::optional<Job> waiting_;
  std::optional<std::uint64_t> underWay_;
  std::deque<Held> held_;
  std::deque<KeepJob> toKeep_;
  bool keeping_ = false;
  bool stopping_ = false;
  Counts counts_;
  std::thread thread_;
};

}  // namespace engine
