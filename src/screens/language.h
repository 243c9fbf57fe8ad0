// The interface's two languages.
#pragma once

// Fills the text table from the file of the settings' language.
void readLanguageTexts();
// The main menu's language item: the other language, at once and kept.
void switchLanguage();
