#include "play/bench/village_copies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace play {
namespace {

using Json = nlohmann::ordered_json;

// Roots whose children are copied; each copy of a child goes under the same root.
const char* const kCopiedRoots[] = {"Stage", "World", "AnimalPens", "Plaza", "Animals"};
// Roots copied whole, once per tile (the land).
const char* const kTileRoots[] = {"Ground", "GroundCollider"};
constexpr float kTileSize = 80;  // the village's ground is 80 m across

// Where copy n goes, in tiles from the village: first the eight around it (the world's area grid
// reaches about 120 m from the centre), then further east.
std::pair<float, float> TileOffset(int number) {
  static const int ring[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  if (number <= 8) return {kTileSize * ring[number - 1][0], kTileSize * ring[number - 1][1]};
  return {kTileSize * static_cast<float>(number - 7), 0};
}

struct Copy {
  int number;  // 1, 2, ...: the name suffix
  float dx, dz;
  // "Root/Child" of every copied child, so references into copied content can follow the copy.
  const std::map<std::string, std::set<std::string>>* children;
};

std::string Renamed(const std::string& name, int number) {
  return name + "_" + std::to_string(number);
}

// A reference "Root/Child/..." to copied content, rewritten to the copy's child.
void RewriteReferences(Json& value, const Copy& copy) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    size_t slash = text.find('/');
    if (slash == std::string::npos) return;
    std::string root = text.substr(0, slash);
    auto found = copy.children->find(root);
    if (found == copy.children->end()) return;
    size_t next = text.find('/', slash + 1);
    std::string child =
        text.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    if (!found->second.count(child)) return;
    value = root + "/" + Renamed(child, copy.number) + (next == std::string::npos ? "" : text.substr(next));
  } else if (value.is_structured()) {
    for (auto& item : value) RewriteReferences(item, copy);
  }
}

void Offset(Json& object, const Copy& copy) {
  Json& transform = object["transform"];
  if (!transform.is_object()) transform = Json::object();
  Json position = transform.value("position", Json::array({0, 0, 0}));
  position[0] = position[0].get<float>() + copy.dx;
  position[2] = position[2].get<float>() + copy.dz;
  transform["position"] = position;
}

Json CopyChild(const Json& child, const Copy& copy) {
  Json result = child;
  result["name"] = Renamed(child.value("name", std::string("Object")), copy.number);
  Offset(result, copy);
  // Only what the object and its overrides say is rewritten; the name and template path stay.
  for (const char* key : {"components", "overrides", "children"})
    if (result.contains(key)) RewriteReferences(result[key], copy);
  return result;
}

// The world manager's grid grows with the tiles, so that every copied area maps into it (the loader
// refuses an area outside the grid).
void WidenGrid(Json& roots, int copies) {
  float reach = 0;
  for (int number = 1; number < copies; ++number) {
    auto [dx, dz] = TileOffset(number);
    reach = std::max({reach, std::abs(dx), std::abs(dz)});
  }
  for (Json& root : roots) {
    if (!root.contains("components") || !root["components"].is_array()) continue;
    for (Json& component : root["components"]) {
      if (component.value("type", "") != "WorldManager") continue;
      int size = component.value("gridSize", 20);
      float scale = component.value("gridScale", 5.0f);
      component["gridSize"] = std::min(1000, size + 2 * static_cast<int>(std::ceil(reach / scale)) + 2);
    }
  }
}

}  // namespace

bool VillageCopies::Make(Json& scene, int copies, std::string& problem) {
  if (!scene.is_object() || !scene.contains("roots") || !scene["roots"].is_array()) {
    problem = "no \"roots\" list";
    return false;
  }
  if (copies < 1 || copies > kMaxCopies) {
    problem = "copies must be from 1 to " + std::to_string(kMaxCopies);
    return false;
  }
  Json& roots = scene["roots"];
  std::map<std::string, std::set<std::string>> children;
  for (const Json& root : roots)
    for (const char* copied : kCopiedRoots)
      if (root.value("name", "") == copied)
        for (const Json& child : root.value("children", Json::array()))
          children[copied].insert(child.value("name", ""));

  std::map<std::string, Json> originals;  // the village's own children, before any copy joins them
  for (const Json& root : roots)
    if (children.count(root.value("name", "")))
      originals[root.value("name", "")] = root.value("children", Json::array());
  Json tiles = Json::array();
  for (int number = 1; number < copies; ++number) {
    auto [dx, dz] = TileOffset(number);
    Copy copy{number, dx, dz, &children};
    for (Json& root : roots) {
      std::string name = root.value("name", "");
      if (auto found = originals.find(name); found != originals.end())
        for (const Json& child : found->second) root["children"].push_back(CopyChild(child, copy));
      for (const char* tile : kTileRoots)
        if (name == tile) {
          Json land = root;
          land["name"] = Renamed(name, number);
          Offset(land, copy);
          tiles.push_back(land);
        }
    }
  }
  for (Json& land : tiles) roots.push_back(land);
  WidenGrid(roots, copies);
  return true;
}

}  // namespace play
