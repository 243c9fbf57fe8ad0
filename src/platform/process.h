// What the process sets up for itself before anything else runs.
#pragma once

#include <string>

// First thing in main: descriptors 0, 1 and 2 open, on /dev/null if closed.
void openStandardDescriptors();

// Only one process may run on a folder: the other would save what it started
// with over what this one reaches. Held until the process ends; false (and a
// line on stderr) when another process holds it.
bool lockFolder(const std::string& folder);
