/*
 * Registers --lang; its callback sets the language override while the command line is parsed,
 * after the check has refused codes other than ja and en.
 */
#include "app/language_option.h"

#include "settings/player_settings.h"

namespace app {

void AddLanguageOption(CLI::App& cli) {
  cli.add_option_function<std::string>(
         "--lang",
         [](const std::string& code) {
           PlayerSettings::Current().SetLanguageOverride(LanguageFromCode(code));
         },
         "language of the texts for this run: ja or en (default: the setting, else the system locale)")
      ->check(CLI::IsMember({"ja", "en"}));
}

}  // namespace app
