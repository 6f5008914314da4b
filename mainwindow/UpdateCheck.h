#pragma once
// The update text's address and the two forms in which a reply waits for the
// update-text parser.
#include <QString>
#include <cstdint>

namespace updatecheck {

// "https://" + host + the update text's path; empty without a host (a build
// that names none never asks).
QString Address(const QString& host);

// The host the program was built with, unless one was put in its place.
QString Host();
// Tests put their own server's host here.
void SetHost(const QString& host);

// The maker's other pages, on the same host: empty when there is none, and
// then the program neither offers them nor sends the user to them.
QString FaqAddress();
QString DonationAddress();
// A text that ends by sending the user to the FAQ, for a build without one:
// the mention left out, the rest as it is.
QString WithoutFaqMention(const QString& text);

// A reply: the address that was sent (the parser derives the history page
// from it, so a redirect's target must not stand in its place), a line end,
// then the content.
QString ContentForm(const QString& sentAddress, const QString& content);
// A failure: its number, a space and its message, on one line (the parser
// tells a failure by the missing line end).
QString ErrorForm(int64_t number, const QString& message);

} // namespace updatecheck
