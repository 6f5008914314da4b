/*
 * Saves a variable's old value on its first set() only, so the destructor restores what was there
 * before, however often it was set.
 */
#include "EnvGuard.h"

#include <QtGlobal>

namespace testsupport {

void EnvGuard::set(const char* name, const QByteArray& value) {
    if (!saved_.contains(name)) saved_.insert(name, qgetenv(name));
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvGuard::~EnvGuard() {
    for (auto it = saved_.begin(); it != saved_.end(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

} // namespace testsupport
