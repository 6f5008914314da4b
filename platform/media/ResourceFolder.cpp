/*
 * Resolves a resource name to a path by trying the executable's folder first, then the data folder
 * reached from it.
 */
#include "platform/media/ResourceFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef REBAPTOR_DATA_FROM_BIN
#define REBAPTOR_DATA_FROM_BIN "../share/rebaptor"
#endif

namespace platform {

QString ResourceFile(const QString& fileName) {
    const QString bin = QCoreApplication::applicationDirPath();
    const QString beside = bin + u'/' + fileName;
    if (QFileInfo::exists(beside)) return beside;
    const QString installed =
        QFileInfo(bin + QStringLiteral("/" REBAPTOR_DATA_FROM_BIN "/") + fileName).absoluteFilePath();
    // When neither file exists, the build-tree path is still returned, so the caller's failure
    // names that location.
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace platform
