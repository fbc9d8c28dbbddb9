/*
 * Turns mails into the byte strings the mail service queues.
 */
#include "printsim/mail/MailRecords.h"

namespace printsim {

namespace {

constexpr int32_t Level = 16;

} // namespace

std::string MarshalledMail(mailsvc_mail* mail)
{
    char* block = nullptr;
    const int32_t length = trpc_client_trpc_sprintf(Level, 0, nullptr, &block, "%0*{", mail,
                                                    g_mailsvc_mail_fmt, g_mailsvc_mail_offsets);
    // The explicit length keeps zero bytes inside the block; a negative one means failure and
    // gives an empty string.
    std::string bytes = length >= 0 ? std::string(block, static_cast<std::size_t>(length)) : "";
    concord_core_free(block);
    return bytes;
}

std::string MailWithText(const std::string& text)
{
    mailsvc_mail mail{};
    // The mail only borrows the text, which outlives the marshalling.
    mail.text1 = const_cast<char*>(text.c_str());
    return MarshalledMail(&mail);
}

} // namespace printsim
