#pragma once
#include <QString>

namespace platform {

// Percent-encoding of one URL component: the UTF-8 bytes of the text, all
// but A-Z a-z 0-9 - . _ ~ written as %XX.
class UrlComponentEncoder {
public:
    static QString Encode(const QString& component);
};

} // namespace platform
