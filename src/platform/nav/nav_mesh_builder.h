#pragma once
// Bakes a navigation mesh from world-space geometry with Recast and packs it into a Detour mesh.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class NavBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NavMeshBuilder {
 public:
  // Part of the key of kept bakes: raise it whenever a change here makes other meshes of the same input.
  static constexpr int kVersion = 1;

  // Null when the input has no walkable ground; throws NavBuildError when Recast or Detour refuses.
  static std::unique_ptr<NavMesh> Build(const NavBuildInput& input, const NavBuildSettings& settings);
  // The baked Detour tile; empty when the input has no walkable ground. Throws as Build does.
  static std::string BakeTile(const NavBuildInput& input, const NavBuildSettings& settings);
  // The mesh of a tile made by BakeTile; throws NavBuildError when Detour refuses it.
  static std::unique_ptr<NavMesh> FromTile(std::string_view tile);
  // Tiles baked so far by this process (loaded ones do not count), and by the calling thread.
  static long long tilesBaked();
  static long long tilesBakedOnThisThread();
};

}  // namespace engine
