#pragma once
// Where a test program makes what it needs. Everything a test program puts in
// the temporary folder (its trees, the toolkit's and the sound server's
// runtime files, the files of the processes it starts) goes into one private
// folder of its own, and a watcher process removes that folder once the
// program has ended, however it ended: a crash or a time-out kill included.
#include <QByteArray>
#include <QString>

namespace testsupport {

// Called first in a test program's main, before any thread starts: points
// TMPDIR, XDG_RUNTIME_DIR and HOME (with the XDG folders under it) into a
// private folder made in the temporary folder and starts its watcher. A program started with RB_TEST_ROOT set
// (a child of a test program, or one a script started inside a folder it removes itself) makes nothing: its
// starter's folder holds what it makes. Where the tests cannot have a folder of their own (TMPDIR no folder,
// RB_TEST_ROOT set while TMPDIR and HOME lie elsewhere), it says so and ends the program.
void EnterPrivateTemp();

// Called last in a test program's main, with what the tests returned:
// removes the folders made, and fails the run, naming what is left, where
// anything stays.
int LeavePrivateTemp(int status);

// A folder that another user can traverse, which only the super-user can act
// as: for the super-user, made once a program in the first place others
// reach whose path leaves room for a hand-over's socket below it (the
// temporary folder, else /tmp, /var/tmp, /dev/shm), and removed as the
// private folder is; empty when there is none. For anyone else, the
// temporary folder.
QString FolderOthersReach();

// A folder whose path leaves room below it for a tree, a home in it and the
// hand-over's socket there: the temporary folder where its path is short
// enough, else one made once in /tmp, /var/tmp or /dev/shm and removed as the
// private folder is; the temporary folder where none can be made.
QString FolderForSockets();

// Removes the item at path and everything below it (RemoveTreeAt); true when
// nothing is left there, else what stays is told on standard error.
bool RemoveTree(const QByteArray& path);

} // namespace testsupport
