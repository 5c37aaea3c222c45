#pragma once
// Bakes a navigation mesh from world-space geometry with Recast and packs it into a Detour mesh.
#include <memory>
#include <stdexcept>

#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class NavBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NavMeshBuilder {
 public:
  // Null when the input has no walkable ground; throws NavBuildError when Recast or Detour refuses.
  static std::unique_ptr<NavMesh> Build(const NavBuildInput& input, const NavBuildSettings& settings);
};

}  // namespace engine
