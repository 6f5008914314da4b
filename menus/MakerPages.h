#pragma once
// The maker's web pages that the menus open (their addresses are the update
// check's, on the host of the update text).
#include <QString>

namespace menus {

// The user gives (or says they have given): the donation reminder ends
// whatever the desktop does with the page, which then opens. One beep when
// nothing opens it. The donation command and the About window's button.
void Donate();
// Opens one of the maker's pages; one beep when the desktop opens nothing.
void OpenPage(const QString& url);

} // namespace menus
