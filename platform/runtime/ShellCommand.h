#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Runs a program with an argument list (never through a shell) and waits
// for its end.
class ShellCommand {
public:
    // timeoutMs < 0 waits without limit; a program still running then is
    // killed. Returns true when the program ran to its end.
    bool Execute(const QString& program, const QStringList& arguments, int timeoutMs = -1);
    // The program's exit code; -1 when it could not start, crashed or was
    // killed.
    int ExitCode() const { return exitCode_; }
    QString Output() const { return output_; }      // standard output
    QString ErrorOutput() const { return errors_; } // standard error
    // Why the program did not run to its end; empty when it did.
    QString FailureText() const { return failure_; }

private:
    int exitCode_ = -1;
    QString output_;
    QString errors_;
    QString failure_;
};

} // namespace platform
