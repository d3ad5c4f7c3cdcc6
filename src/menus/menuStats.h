#pragma once
// The statistics page: four of the play statistics and a back text. No page
// of the menu leads to it; it is kept as a page of its own for a later way in.
#include "menus/menuPage.h"

namespace menuStats {

void init();
// "menuMain" once the back text was pressed, and at every update after that.
std::optional<menuPage::Answer> update();
void clean();
void touchHandler(const eng::TouchEvent& event);

eng::GroupPtr pageGroup();

}  // namespace menuStats
