#pragma once
// `--lang ja|en`: the language of this run's texts, over the player's choice and the locale.
#include <CLI/CLI.hpp>

namespace app {

void AddLanguageOption(CLI::App& cli);

}  // namespace app
