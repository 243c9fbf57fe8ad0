// Where the pictures go and in which language the screens speak.
#pragma once

#include <string>

const std::string& shotsDir();
bool inEnglish();

// Saves the display's back buffer as DIR/<name>.png; false when it cannot.
bool saveBackBuffer(const std::string& name);
