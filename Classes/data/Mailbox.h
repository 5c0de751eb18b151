// The player's mails by id. A new mail takes the id after the highest held,
// so ids only repeat once the newest mails were removed.
#pragma once
#include <map>

#include "data/UserRecords.h"

class Mailbox {
public:
    // Files the mail under the next id; returns that id.
    int push(_mailMsg mail);
    // Puts back a mail of a stored record under its own id; the first of a repeated id stays.
    void restore(_mailMsg mail) { m_mails.emplace(mail.id, std::move(mail)); }
    // False when no mail had that id.
    bool remove(int id) { return m_mails.erase(id) > 0; }
    const std::map<int, _mailMsg>& all() const { return m_mails; }
    bool empty() const { return m_mails.empty(); }
    size_t size() const { return m_mails.size(); }

private:
    std::map<int, _mailMsg> m_mails;
};
