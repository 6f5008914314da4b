/*
 * Holds one process-wide set of answers, the defaults until Install copies others over it.
 */
#include "mainwindow/ToolWindows.h"

namespace {
ToolWindows& Installed() {
    static ToolWindows answers;
    return answers;
}
} // namespace

const ToolWindows& ToolWindows::Get() {
    return Installed();
}

void ToolWindows::Install(const ToolWindows& answers) {
    Installed() = answers;
}
