/*
 * Builds the About window's texts from the parts it is given and holds its two geometric rules;
 * none of these functions touches a window.
 */
#include "windows/about/AboutRules.h"

#include "platform/net/UrlComponentEncoder.h"

namespace about {

namespace {
const char kLicence[] = "Rebaptor est gratuit et fourni tel quel, sans aucune garantie. Vous pouvez le "
                        "copier et le donner librement, mais pas le vendre ni le modifier.";
} // namespace

QString VersionText(const QString& shortVersion) {
    return QStringLiteral("v.") + shortVersion;
}

QString RightsLine(const QString& longVersion, const QString& reserved) {
    return longVersion + reserved;
}

QString InfoText(const QString& help) {
    // The help text and the fixed licence paragraph are set apart by two lines that each hold a
    // single space.
    return help + QStringLiteral("\n \n \n") + QString::fromUtf8(kLicence);
}

QString MailLink(const QString& address, const QString& shortVersion, const QString& build) {
    const QString subject =
        QStringLiteral("A propos de Rebaptor v.") + shortVersion + QLatin1Char(' ') + build;
    // Address and subject are encoded one at a time, so spaces in the subject stay inside the
    // query value, while "?Subject=" stays literal.
    return QStringLiteral("mailto:") + platform::UrlComponentEncoder::Encode(address) +
           QStringLiteral("?Subject=") + platform::UrlComponentEncoder::Encode(subject);
}

bool ReleaseInside(int64_t x, int64_t y, int width, int height) {
    // Every edge is inclusive: a release at x == width still counts, one pixel past the control's
    // last column.
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

QSize FaceSize(int buttonWidth, int buttonHeight) {
    // A 108 x 20 button gets a 106 x 18 face.
    return QSize(buttonWidth - 2, buttonHeight - 2);
}

} // namespace about
