#include "app/AppServices.h"

#include <QtGlobal>

namespace appservices {

void ConsistencyMessage(const QString& text) {
    qWarning("%s", qPrintable(text));
}

void Yield() {}

} // namespace appservices
