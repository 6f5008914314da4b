#pragma once
#include <QByteArray>

namespace platform::testhold {

// The tests of the built program hold a long run where it stands, as a slow
// disk would, until they have acted on it: a close, a signal, a key. Off unless
// RB_TEST_HOLD names a folder when the program starts; a user's run then reads
// no file for it and waits nowhere.
//
// In that folder the test writes "hold" holding the kind of place to stop at:
// "main" (a yield of a handler on the main thread, where user input waits),
// "worker" (a yield of a worker, the event loop free meanwhile) or "slice"
// (the timer that drives a run, before its next slice). Once one stops there,
// the program writes "held" as "<count> <kind>". A file "go" lets it on to the
// next such place, where it stops again; removing "hold" lets the run go on.
enum class Site { Main, Worker, Slice };

// True while a test holds the run at this place: the caller waits and asks
// again. Reads the folder at most every few milliseconds until it holds.
bool Holds(Site site);

// Tests only: a folder for this process's holds, or off when empty.
void SetFolderForTests(const QByteArray& folder);

} // namespace platform::testhold
