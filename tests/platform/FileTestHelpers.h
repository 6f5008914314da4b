#pragma once
// Small helpers for the tests of file items and text files.
#include "platform/files/FileItem.h"

#include <QFile>
#include <functional>

namespace filetest {

// The errno of the FileError that f raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::FileError& e) {
        return e.ErrorNumber();
    }
    return 0;
}

inline QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace filetest
