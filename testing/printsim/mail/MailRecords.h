#pragma once
// Mails as the mail service keeps them: marshalled with the mail tables ("%0*{").

#include "cquarn.h"

#include <string>

namespace printsim {

// Empty when the mail cannot be marshalled.
std::string MarshalledMail(mailsvc_mail* mail);
// A mail whose first text is `text`, everything else empty.
std::string MailWithText(const std::string& text);

} // namespace printsim
