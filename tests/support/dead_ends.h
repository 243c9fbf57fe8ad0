// A small board the dead-end tests walk into a position that cannot be won.
#pragma once

// A box pushed down into the only passage to the mug ("DRRURDD" from the
// start): nothing can push it back up, nor on over the mug. The pit is out
// of every way's reach.
inline constexpr const char* boxInThePassage = R"(
##########
#@...o####
#..b..####
#.....####
####.#####
####m.k.C#
##########
)";
