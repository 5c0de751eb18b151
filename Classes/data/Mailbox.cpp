/*
 * Numbers a new mail from the map's last key, starting at 1 when empty.
 */
#include "data/Mailbox.h"

int Mailbox::push(_mailMsg mail) {
    mail.id = m_mails.empty() ? 1 : m_mails.rbegin()->first + 1;
    const int id = mail.id;
    m_mails.emplace(id, std::move(mail));
    return id;
}
