/*
 * Loads the interface texts for the language held in the settings, and flips that language on
 * request, reloading the texts and saving the setting.
 */
#include "screens/language.h"

#include "data/paths.h"
#include "data/settings.h"
#include "data/text_table.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "screens/saving.h"

void readLanguageTexts() {
  // Emptied first, so no line read for the previous language is kept.
  textTable = TextTable{};
  readTextTable((settings.language == Language::polish ? gamePaths.texts : gamePaths.textsEnglish).c_str());
  tellProblems();
}

void switchLanguage() {
  settings.language = settings.language == Language::polish ? Language::english : Language::polish;
  readLanguageTexts();
  if (!saveSettings()) I_Warning("cannot save the language to %s", gamePaths.settings.c_str());
  I_Trace("language %s", settings.language == Language::polish ? "pl" : "en");
}
