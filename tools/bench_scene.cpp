// Writes the bench's big village: the village scene with ten times its content (play/bench/village_copies.h),
// made by the build for `village bench`.
//
//   bench_scene [--from assets/scenes/village.json] --out village_10x.json [--copies 10]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/scene_loader.h"
#include "play/bench/village_copies.h"

namespace {

// Returns the exit code: 2 when the source scene cannot be read, parsed or multiplied, 1 when the
// result cannot be written. The output is opened only after the copies are made, so a bad source
// leaves an existing output file untouched.
int Generate(const std::string& from, const std::string& out, int copies) {
  std::ifstream input(from);
  if (!input) {
    std::cerr << "bench_scene: cannot read " << from << "\n";
    return 2;
  }
  // The ordered type keeps the keys in the order of the source file.
  nlohmann::ordered_json scene;
  try {
    scene = nlohmann::ordered_json::parse(input);
  } catch (const std::exception& error) {
    std::cerr << "bench_scene: " << from << ": " << error.what() << "\n";
    return 2;
  }
  // Make changes the scene in place and gives its reason in problem when it returns false.
  if (std::string problem; !play::VillageCopies::Make(scene, copies, problem)) {
    std::cerr << "bench_scene: " << from << ": " << problem << "\n";
    return 2;
  }
  std::ofstream output(out);
  output << scene.dump(1) << "\n";
  // A failed open also puts the stream in a failed state, so this check covers it too.
  if (!output) {
    std::cerr << "bench_scene: cannot write " << out << "\n";
    return 1;
  }
  std::printf("bench_scene: %s (%d copies of the village's content)\n", out.c_str(), copies);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"bench_scene: writes the village with ten times its content, for village bench"};
  std::string from = engine::Resources::AssetsDir() + "/scenes/village.json";
  std::string out;
  int copies = 10;
  cli.add_option("--from", from, "the village scene (default: the packaged one)");
  cli.add_option("--out", out, "the scene file to write")->required();
  // A count outside the range ends the program at parsing, before any file is opened.
  cli.add_option("--copies", copies, "how many times the content (default 10)")
      ->check(CLI::Range(1, play::VillageCopies::kMaxCopies));
  CLI11_PARSE(cli, argc, argv);
  return Generate(from, out, copies);
}
