#pragma once
#include <QString>

namespace platform {

// The path of one of the program's own sound or picture files: beside the
// executable (the build tree) when it is there, else in the installed data
// folder, found from the executable's own folder. Never the working folder.
QString ResourceFile(const QString& fileName);

} // namespace platform
