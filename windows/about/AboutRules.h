#pragma once
// The About window's texts and rules that need no window: the version and
// rights lines, the help text with its licence paragraph, the mail link, and
// whether a release still falls on the control pressed.
#include <QSize>
#include <QString>
#include <cstdint>

namespace about {

QString VersionText(const QString& shortVersion);
QString RightsLine(const QString& longVersion, const QString& reserved);
// The help text, then the licence paragraph set apart by two lines that
// hold one space each.
QString InfoText(const QString& help);
// "mailto:" with the address and the subject "A propos de Rebaptor v."
// version, a space and the build description, each encoded as one
// component; "?Subject=" as is.
QString MailLink(const QString& address, const QString& shortVersion, const QString& build);
// The right and bottom edges count as inside.
bool ReleaseInside(int64_t x, int64_t y, int width, int height);
// A donation button's face: one pixel inside its bevel on every side.
QSize FaceSize(int buttonWidth, int buttonHeight);

} // namespace about
