#include "services/sna/sn_control/report_key.h"

#include <boost/endian/conversion.hpp>
#include <boost/uuid/detail/md5.hpp>

namespace wd::services::social_network_control {
namespace {

/// Little-endian, whatever the machine.
template <class Scalar>
void Append(std::string& bytes, Scalar value) {
    for (size_t i = 0; i < sizeof value; ++i) bytes += static_cast<char>(static_cast<uint64_t>(value) >> 8 * i);
}

/// Without length or terminator.
void Append(std::string& bytes, const qor::WString& text) {
    for (const char16_t unit : text) Append(bytes, unit);
}

template <class... Fields>
ReportKey KeyOfFields(const Fields&... fields) {
    std::string bytes;
    (Append(bytes, fields), ...);
    return KeyOfBytes(bytes);
}

}  // namespace

ReportKey KeyOfBytes(std::string_view bytes) {
    boost::uuids::detail::md5 md5;
    md5.process_bytes(bytes.data(), bytes.size());
    unsigned int words[4];
    md5.get_digest(words);

    // Boost reads each four bytes of the digest as a big-endian word.
    const uint32_t high = boost::endian::endian_reverse(words[1] ^ words[3]);
    const uint32_t low = boost::endian::endian_reverse(words[0] ^ words[2]);
    return ReportKey{high} << 32 | low;
}

ReportKey KeyOf(const MessageCheckReport& report) {
    return KeyOfFields(report.direction, report.contactId.protocol, report.contactId.id, report.subject, report.body,
                       report.isMessageBlocked, report.blockReason, report.personalInfoFound, report.keywordsFound);
}

ReportKey KeyOf(const KeywordsCheckReport& report) {
    return KeyOfFields(report.direction, report.contactId.protocol, report.time.Ticks(), report.contactId.id,
                       report.keyword);
}

}  // namespace wd::services::social_network_control
