/*
 * Runs one program directly through QProcess, blocking until it ends, and keeps its exit code,
 * both outputs and any failure text.
 */
#include "platform/runtime/ShellCommand.h"

#include <QProcess>

namespace platform {

bool ShellCommand::Execute(const QString& program, const QStringList& arguments, int timeoutMs) {
    // Resets every result first, so a reused object shows none of a previous run's values.
    exitCode_ = -1;
    output_.clear();
    errors_.clear();
    failure_.clear();
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(-1)) {
        failure_ = p.errorString();
        return false;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        failure_ = p.errorString();
        // Kill, then wait, reaps the timed-out program; whatever output it wrote is still read
        // below.
        p.kill();
        p.waitForFinished(-1);
    }
    output_ = QString::fromLocal8Bit(p.readAllStandardOutput());
    errors_ = QString::fromLocal8Bit(p.readAllStandardError());
    if (!failure_.isEmpty()) return false;
    if (p.exitStatus() != QProcess::NormalExit) {
        failure_ = p.errorString();
        return false;
    }
    exitCode_ = p.exitCode();
    return true;
}

} // namespace platform
