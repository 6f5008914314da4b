#pragma once
// What the user is told when a guarded event fails: the program's failure
// hook, installed at start-up.
#include <QString>

namespace failurenotice {

// The warning line, then, once the event loop is back, one box saying that
// what was under way met a problem and ended, with what failed as its
// explanation. Failures that come while that box waits or is up add no other.
void Report(const char* where, const QString& what);

} // namespace failurenotice
