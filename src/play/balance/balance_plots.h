#pragma once
// The balance's pictures, drawn by a small plotting script shipped with the game's assets
// (tools/balance_plots.py, on python3-matplotlib) from balance.json.
#include <string>
#include <vector>

namespace play::balance {

class BalancePlots {
 public:
  // Draws the pictures into `folder` from `folder`/balance.json. The pictures' file names (PNG, then
  // SVG) come back; on failure none, with `problem` saying why (no python3, no matplotlib, ...).
  static std::vector<std::string> Draw(const std::string& folder, std::string& problem);
  // The picture names the script draws, without extension, in the page's order.
  static const std::vector<std::string>& Names();
};

}  // namespace play::balance
