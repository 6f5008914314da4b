#pragma once
// The maker's web host, a build setting: it serves the update text and the
// FAQ and donation pages.
#include <QString>
#include <optional>

// Empty when the build names none.
QString UpdateHost();
// The update text's address; empty without a host.
QString UpdateAddress();
// Tests serve the pages themselves; none gives back the build's host.
void SetUpdateHostForTests(std::optional<QString> host);
