#pragma once
// Sets environment variables for one test and puts the old values back.
#include <QByteArray>
#include <QMap>

namespace testsupport {

class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    // A null value unsets the variable.
    void set(const char* name, const QByteArray& value);
    ~EnvGuard();

private:
    QMap<QByteArray, QByteArray> saved_;
};

} // namespace testsupport
