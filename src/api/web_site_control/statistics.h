#pragma once

#include "qor/serialization/holder.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

// The product's statistics records. Their members bear their serialised names. Tutelix builds only the first.

namespace webnetstat {

/// One categorised request.
struct WebNetStatUrlFltStat {
    static constexpr uint32_t serTypeId = 0xc460a3e6;
    static const qor::SerObjDescriptor descriptor;

    uint32_t componentId = 255;
    uint32_t typeId = 255;
    qor::String url;  ///< UTF-8.
    uint8_t reason = 0;
    uint32_t reasonInfo = 0;
    uint16_t version = 0;
    qor::String hostIp;
    qor::String referer;
    qor::Vector<uint32_t> categories;

    bool operator==(const WebNetStatUrlFltStat&) const = default;
};

struct WebNetStatRating {
    static constexpr uint32_t serTypeId = 0xc23c8f41;
    static const qor::SerObjDescriptor descriptor;

    uint32_t color = 255;
};

struct WebNetStatCategory2 {
    static constexpr uint32_t serTypeId = 0x78ef35f2;
    static const qor::SerObjDescriptor descriptor;

    qor::Vector<uint32_t> categories;
};

struct WebNetStatTreats {
    static constexpr uint32_t serTypeId = 0x7f64ceea;
    static const qor::SerObjDescriptor descriptor;

    bool isMalware = false;
    bool isPhishing = false;
};

struct WebNetStatURLInfo2 {
    static constexpr uint32_t serTypeId = 0x446a60fb;
    static const qor::SerObjDescriptor descriptor;

    qor::String url;
    WebNetStatRating rate;
    WebNetStatCategory2 category;
    WebNetStatTreats treats;
};

struct WebNetStatRequestBase {
    static constexpr uint32_t serTypeId = 0x7d8e94db;
    static constexpr uint32_t serTypeRefFlags = qor::ser_flags::BaseRecord;
    static const qor::SerObjDescriptor descriptor;

    uint8_t profileId = 0;
};

struct WebNetStatBlackWhiteURLBase {
    static constexpr uint32_t serTypeId = 0x37cdc389;
    static constexpr uint32_t serTypeRefFlags = qor::ser_flags::BaseRecord;
    static const qor::SerObjDescriptor descriptor;

    qor::String url;
    bool domain = false;
    qor::String referer;
};

struct WebNetStatContext {
    static constexpr uint32_t serTypeId = 0x36fc0035;
    static const qor::SerObjDescriptor descriptor;

    uint64_t context = UINT64_MAX;
};

struct ApplicationInfo {
    static constexpr uint32_t serTypeId = 0x35ea5d23;
    static const qor::SerObjDescriptor descriptor;

    qor::Bytes fileHash;
    uint64_t fileSize = 0;
    qor::WString fileName;
};

}  // namespace webnetstat

namespace wd::categorization::categorization_statistics_sink {

struct IStatisticsSender : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x3bb82695;

    QOR_UNUSED_SLOT(3)

    /// One record of any described type. Tutelix passes no flags.
    virtual qor::ResultCode Send(const qor::SerObjHolder* record, uint32_t flags) = 0;
};

}  // namespace wd::categorization::categorization_statistics_sink
