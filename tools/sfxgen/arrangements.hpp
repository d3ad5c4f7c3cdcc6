// The level-music state tables of the game: which piece follows which and how
// often each repeats. The composer relies on them to know which pieces must
// join, and the preview command walks them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sfx {

struct MusicState {
    std::string track;
    int loops;                       // repeats after the first play
    std::vector<std::string> next;
};

struct Arrangement {
    std::string name;
    std::string start;
    std::map<std::string, std::string> files;   // track name -> file name (without folder/type)
    std::vector<MusicState> states;
};

const std::vector<Arrangement>& arrangements();

}  // namespace sfx
