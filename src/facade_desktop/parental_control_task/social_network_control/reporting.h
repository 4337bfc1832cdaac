#pragma once

#include <string>

#include "qor/types/string.h"

// Where the reports of social-network control end. Times are seconds since 1970.

namespace wd::parental_control {

namespace social_network_control {

/// The product's codes.
enum class Network : uint32_t { Facebook = 12, Twitter = 13 };

struct SocialNetworkReportRecord {
    uint32_t time = 0;
    std::u16string userSecurityId;
    qor::WString contactId;
    qor::WString bestContactName;
    qor::WString subject;
    qor::WString body;
    Network network{};
    bool isIncoming = false;
    uint64_t reserved = 0;

    bool operator==(const SocialNetworkReportRecord&) const = default;
};

}  // namespace social_network_control

namespace Keywords {

class KeywordsCheckReporting {
public:
    virtual void ReportKeyword(uint32_t time, const std::u16string& userSecurityId, const std::u16string& keyword,
                               social_network_control::Network network, const std::u16string& bestContactName,
                               bool isIncoming) = 0;

protected:
    ~KeywordsCheckReporting() = default;
};

class PersonalInfoCheckReporting {
public:
    virtual void ReportPersonalInfo(uint32_t time, const std::u16string& userSecurityId,
                                    const std::u16string& personalInfo, const std::u16string& description,
                                    social_network_control::Network network, const std::u16string& bestContactName) = 0;

protected:
    ~PersonalInfoCheckReporting() = default;
};

}  // namespace Keywords

namespace MessageChecker {

class Reporting {
public:
    virtual ~Reporting() = default;
    virtual void ReportMessage(const social_network_control::SocialNetworkReportRecord& message, bool isBlocked,
                               uint32_t blockReason, const std::u16string& personalInfoFound,
                               const std::u16string& keywordsFound) = 0;
};

}  // namespace MessageChecker

// The task's two receivers. By design they keep nothing, and pass nothing on.

class BrenmarReports final : public Keywords::KeywordsCheckReporting, public Keywords::PersonalInfoCheckReporting {
public:
    using Text = const std::u16string&;

    void ReportKeyword(uint32_t, Text, Text, social_network_control::Network, Text, bool) override {}
    void ReportPersonalInfo(uint32_t, Text, Text, Text, social_network_control::Network, Text) override {}
};

class BrenmarHttpMsgReports final : public MessageChecker::Reporting {
public:
    using Text = const std::u16string&;

    void ReportMessage(const social_network_control::SocialNetworkReportRecord&, bool, uint32_t, Text, Text) override {}
};

}  // namespace wd::parental_control
