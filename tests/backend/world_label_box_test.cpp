// The guide keeps its marker off in-scene labels by a box worked out from each label's text alone: it
// must hold the text as the renderer lays it out with the game's fonts, every text the game shows, and
// not be much larger on the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "backend/render/font_atlas.h"
#include "guidance/world_label_areas.h"
#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

engine::Rect LaidOut(const std::string& text, engine::TextAlignment alignment) {
  std::vector<PlacedGlyph> glyphs;
  FontAtlas::Default().Layout(text, engine::HorizontalPlacement(alignment),
                              engine::VerticalPlacement(alignment), glyphs);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    minX = i == 0 ? glyphs[i].min.x : std::min(minX, glyphs[i].min.x);
    minY = i == 0 ? glyphs[i].min.y : std::min(minY, glyphs[i].min.y);
    maxX = i == 0 ? glyphs[i].max.x : std::max(maxX, glyphs[i].max.x);
    maxY = i == 0 ? glyphs[i].max.y : std::max(maxY, glyphs[i].max.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Every Japanese and English text of the table, with its blanks filled, and the labels' own texts
// (prices, hit points, levels, floaters).
std::vector<std::string> GameTexts() {
  std::vector<std::string> texts{"0",     "7",    "10",  "150", "1250",      "2/10",
                                 "10/10", "Lv.3", "MAX", "!?",  "+5 経験値", "+100 経験値"};
  std::ifstream file(engine::Resources::AssetsDir() + "/tables/texts.json");
  const nlohmann::json table = nlohmann::json::parse(file);
  for (const auto& [key, languages] : table.items())
    for (const auto& [language, text] : languages.items())
      texts.push_back(std::regex_replace(text.get<std::string>(), std::regex("\\{[a-z]+\\}"), "88"));
  return texts;
}

TEST(WorldLabelBoxTest, TheEstimateHoldsEveryGameTextAsLaidOutAndIsNotMuchLarger) {
  const std::vector<std::string> texts = GameTexts();
  ASSERT_GT(texts.size(), 100u);
  double realArea = 0, guessedArea = 0;
  for (const engine::TextAlignment alignment :
       {engine::TextAlignment::MiddleCenter, engine::TextAlignment::LowerLeft,
        engine::TextAlignment::UpperRight})
    for (const std::string& text : texts) {
      SCOPED_TRACE(text + " aligned " + std::to_string(static_cast<int>(alignment)));
      const engine::Rect real = LaidOut(text, alignment);
      const engine::Rect guess = WorldLabelAreas::TextBox(text, alignment);
      EXPECT_LE(guess.xMin(), real.xMin());
      EXPECT_LE(guess.yMin(), real.yMin());
      EXPECT_GE(guess.xMax(), real.xMax());
      EXPECT_GE(guess.yMax(), real.yMax());
      realArea += real.width * real.height;
      guessedArea += guess.width * guess.height;
    }
  EXPECT_LT(guessedArea, 1.6 * realArea) << "the estimate keeps the marker needlessly far from labels";
}

}  // namespace
}  // namespace backend
