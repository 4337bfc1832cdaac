#include "services/sna/sn_control/message_checker.h"

namespace wd::services::social_network_control {
namespace {

using namespace key_word_control;

KeyWords SearchWords(IKeyWordControlSessionFactory& words, const Message& message) {
    const auto session = qor::Fetch(words, &IKeyWordControlSessionFactory::CreateSession, qor::WString());
    qor::CheckResult(session->SearchText(*message.subject));
    qor::CheckResult(session->SearchText(message.body));
    return qor::Fetch(*session, &IKeyWordControlSession::GetFoundKeyWords);
}

MessageBlockReason FindBlockReason(ContactsCheckingMode mode, const MessageCheckResult& found) {
    for (const ContactCheckVerdict contact : found.contactVerdicts) {
        if (mode == ContactsCheckingMode::BlackList && contact == ContactCheckVerdict::BlackListed) {
            return MessageBlockReason::BlackList;
        }
        if (mode == ContactsCheckingMode::WhiteList && contact != ContactCheckVerdict::WhiteListed) {
            return MessageBlockReason::NotInWhiteList;
        }
    }
    return found.personalInfoFound.empty() ? MessageBlockReason::None : MessageBlockReason::PersonalInfo;
}

}  // namespace

MessageCheckResult MessageChecker::CheckMessage(const Message& message) const {
    MessageCheckResult result;
    result.contactVerdicts.reserve(message.contacts.size());
    for (const UserPtr& contact : message.contacts) {
        result.contactVerdicts.push_back(contacts_->CheckContact(contact->GetId()));
    }
    if (message.direction != MessageDirection::In) result.personalInfoFound = SearchWords(*personalInfo_, message);
    result.keywordsFound = SearchWords(*keywords_, message);

    result.blockReason = FindBlockReason(mode_, result);
    result.verdict = result.blockReason == MessageBlockReason::None ? MessageVerdict::Allow : MessageVerdict::Block;
    return result;
}

}  // namespace wd::services::social_network_control
