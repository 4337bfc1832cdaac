#pragma once

#include "services/sna/sn_control/contacts_checker.h"
#include "services/sna/sn_control/message.h"

namespace wd::services::social_network_control {

enum class MessageBlockReason : uint32_t { None = 0, BlackList = 1, NotInWhiteList = 2, PersonalInfo = 3 };

struct MessageCheckResult {
    std::vector<ContactCheckVerdict> contactVerdicts;  ///< In the order of the message's contacts.
    key_word_control::KeyWords personalInfoFound;
    key_word_control::KeyWords keywordsFound;
    MessageBlockReason blockReason = MessageBlockReason::None;
    MessageVerdict verdict = MessageVerdict::Allow;
};

/// Blocks a message for a forbidden contact, or for personal data in one that was not received. Key words are only
/// found. A message without contacts breaks neither list. Any thread.
class MessageChecker {
public:
    using WordSearch = qor::objptr_t<key_word_control::IKeyWordControlSessionFactory>;

    MessageChecker(ContactsCheckingMode mode, std::shared_ptr<const ContactsChecker> contacts, WordSearch personalInfo,
                   WordSearch keywords)
        : mode_(mode),
          contacts_(std::move(contacts)),
          personalInfo_(std::move(personalInfo)),
          keywords_(std::move(keywords)) {}

    MessageCheckResult CheckMessage(const Message& message) const;
    void SetSettings(ContactsCheckingMode mode) { mode_ = mode; }

private:
    std::atomic<ContactsCheckingMode> mode_;
    const std::shared_ptr<const ContactsChecker> contacts_;
    const WordSearch personalInfo_;
    const WordSearch keywords_;
};

}  // namespace wd::services::social_network_control
