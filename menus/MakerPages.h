#pragma once
// The maker's web pages that the menus open, on the host of the update text.
#include <QString>

namespace menus {

// Empty when the build names no host.
QString FaqAddress();
QString DonationAddress();

} // namespace menus
