/*
 * Holds the music tables for five acts and a boss as one constant list, built on the first call to
 * arrangements(). Each entry names a start state, maps track names to file paths and lists the
 * states with their repeats and possible successors. A walk begins at the start state, plays and
 * repeats its file, then moves on to a name from its next list. That name is looked up again in
 * the same entry, so every name in a next list needs both a state and a file there.
 */
#include "arrangements.hpp"

namespace sfx {

const std::vector<Arrangement>& arrangements() {
    // The path strings and l12345 are read while table is being built, so they have to stand above
    // it. Each prefix ends in a slash because it is joined to the file name as it stands, giving
    // Act 1/FinalMissionLoops/Final_Mission_loop1 with no file type.
    static const std::string a1 = "Act 1/FinalMissionLoops/";
    static const std::string a2 = "Act 2/Qarneth Dawn parts/";
    static const std::string a3 = "Act 3/Into Hell pieces/";
    static const std::string a4 = "Act 4/Runing Scared PIeces/";
    static const std::string a5 = "Act 5/Judgement Day PIeces/";
    static const std::string bo = "Boss/Mayday on Mars Pieces/";
    // Shared successor list for acts whose five loops may each follow any other, themselves
    // included.
    static const std::vector<std::string> l12345 = {"loop1", "loop2", "loop3", "loop4", "loop5"};
    // The play names in act1 let the same five files have another order and other repeats on the
    // first way through. play1 has 1 repeat and so sounds twice, while loop1 has 3 and sounds four
    // times; play5 leads to loop2, and no loop state leads back to a play name.
    static const std::vector<Arrangement> table = {
        {"act1", "loopBegin",
         {{"loopBegin", a1 + "Final Mission_begin"},
          {"loop1", a1 + "Final_Mission_loop1"}, {"loop2", a1 + "Final_Mission_loop2"},
          {"loop3", a1 + "Final_Mission_loop3"}, {"loop4", a1 + "Final_Mission_loop4"},
          {"loop5", a1 + "Final_Mission_loop5"},
          // play1..play5 are second names of loop1..loop5
          {"play1", a1 + "Final_Mission_loop1"}, {"play2", a1 + "Final_Mission_loop2"},
          {"play3", a1 + "Final_Mission_loop3"}, {"play4", a1 + "Final_Mission_loop4"},
          {"play5", a1 + "Final_Mission_loop5"}},
         {{"loopBegin", 0, {"play1"}}, {"play1", 1, {"play2"}}, {"play2", 3, {"play3"}},
          {"play3", 1, {"play4"}}, {"play4", 0, {"play5"}}, {"play5", 1, {"loop2"}},
          {"loop1", 3, l12345}, {"loop2", 3, l12345}, {"loop3", 3, l12345},
          {"loop4", 3, l12345}, {"loop5", 3, l12345}}},
        {"act2", "loopBegin",
         {{"loopBegin", a2 + "qarneth-dawn_beginning"}, {"loopFull", a2 + "qarneth-dawn_full_loop"},
          {"loop1", a2 + "qarneth-dawn-loop-01"}, {"loop2", a2 + "qarneth-dawn-loop-02"},
          {"loop3", a2 + "qarneth-dawn-loop-03"}, {"loop4", a2 + "qarneth-dawn-loop-04"}},
         {{"loopBegin", 0, {"loopFull"}}, {"loopFull", 0, {"loop3", "loop4"}},
          {"loop1", 3, {"loop1", "loop2", "loop3", "loop4"}}, {"loop2", 3, {"loop1", "loop2", "loop3", "loop4"}},
          {"loop3", 3, {"loop1", "loop2", "loop3", "loop4", "loopFull"}},
          {"loop4", 3, {"loop1", "loop2", "loop3", "loop4", "loopFull"}}}},
        {"act3", "loopBegin",
         {{"loopBegin", a3 + "Into Hell_839"}, {"loop1", a3 + "Into Hell_loop01"},
          {"loop2", a3 + "Into Hell_loop02"}, {"loop3", a3 + "Into Hell_loop03"}},
         {{"loopBegin", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
          {"loop1", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
          {"loop2", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
          {"loop3", 3, {"loopBegin", "loop1", "loop2", "loop3"}}}},
        {"act4", "loopBegin",
         {{"loopBegin", a4 + "Running Scared_beginning"}, {"loop1", a4 + "Running Scared_loop01"},
          {"loop2", a4 + "Running Scared_loop02"}, {"loop3", a4 + "Running Scared_loop03"},
          {"loop4", a4 + "Running Scared_loop04"}, {"loop5", a4 + "Running Scared_loop05"}},
         {{"loopBegin", 0, l12345}, {"loop1", 3, l12345}, {"loop2", 3, l12345},
          {"loop3", 3, l12345}, {"loop4", 3, l12345}, {"loop5", 3, l12345}}},
        {"act5", "loopBegin",
         {{"loopBegin", a5 + "Judgement Day_beginning"}, {"loopFull", a5 + "Judgement Day_full_loop"},
          {"loop1", a5 + "Judgement Day_loop01"}, {"loop2", a5 + "Judgement Day_loop02"},
          {"loop3", a5 + "Judgement Day_loop03"}},
         {{"loopBegin", 0, {"loopFull"}}, {"loopFull", 0, {"loop2"}},
          {"loop1", 3, {"loop1", "loop2", "loop3"}}, {"loop2", 3, {"loop1", "loop2", "loop3", "loopFull"}},
          {"loop3", 3, {"loop1", "loop2", "loop3"}}}},
        {"boss", "boss1",
         {{"boss1", bo + "mayday-on-mars-loop1"}, {"bossFull", bo + "mayday-on-mars_full_loop"},
          {"boss2", bo + "mayday-on-mars-loop02"}},
         {{"boss1", 0, {"bossFull"}}, {"bossFull", 0, {"boss2"}}, {"boss2", 0, {"boss1"}}}},
    };
    return table;
}

}  // namespace sfx
