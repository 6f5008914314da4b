#pragma once
// What the About window reads and sets in the rest of the program: the
// version data, the build's addresses, the donation shared with the menus'
// command, the desktop's opener, the pictures and the appearance.
#include <QPixmap>
#include <QString>

namespace about::neighbours {

QString ShortVersion();
QString LongVersion();
QString BuildDescription();

// The build's addresses (empty when the build names none).
QString WebAddress();     // the maker's web site, shown
QString WebAddress2();    // a second site, hidden
QString MailAddress();    // the authors' mail, shown
QString MailAddress2();   // a second mail, hidden
QString ToolkitAddress(); // the toolkit maker's site, behind its logo

// Whether the build names the donation page: without it the donation button
// cannot act.
bool CanDonate();
// The user gives: the reminder ends and the donation page opens, as the
// donation command does.
void Donate();
// Opens an address with the desktop's program; nothing is said when none
// takes it.
void Open(const QString& url);

QPixmap ToolkitLogo(); // for the appearance at the moment of the call
QPixmap ProgramIcon();

} // namespace about::neighbours
