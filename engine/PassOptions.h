#pragma once
// The options a pass reads, as the controls stand: read once per run of the
// passes' timer, since nothing can change them while a run goes on.
#include "engine/NameRules.h"

namespace engine {

struct PassOptions {
    NameOptions names;     // its automatic extension for two empty codes
    int lockMode = 0;      // 0 leave, 1 unlock, 2 lock
    int dateMode = 0;      // 0 leave, 1 the chosen date, 2 seconds added, -1 none chosen
    int extVisibility = 0; // 0 leave, 1 hide, 2 show
};

} // namespace engine
