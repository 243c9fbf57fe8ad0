/*
 * Holds the one shared Assets record; value-initialised, every pointer starts null.
 */
#include "draw/assets.h"

Assets assets{};
