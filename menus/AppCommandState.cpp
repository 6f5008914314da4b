// The command state: menu items and the settings and buttons of the windows
// follow the idle flag.
#include "app/App.h"

// PENDING(menus)
void App::EnableMenuBoutons() {}
