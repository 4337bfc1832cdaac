#include "api/web_site_control/statistics.h"

#include "qor/serialization/describe.h"

namespace webnetstat {

constexpr qor::SerFieldDescriptor UrlFltStatFields[] = {
    QOR_SER_FIELD(WebNetStatUrlFltStat, componentId), QOR_SER_FIELD(WebNetStatUrlFltStat, typeId),
    QOR_SER_FIELD(WebNetStatUrlFltStat, url),         QOR_SER_FIELD(WebNetStatUrlFltStat, reason),
    QOR_SER_FIELD(WebNetStatUrlFltStat, reasonInfo),  QOR_SER_FIELD(WebNetStatUrlFltStat, version),
    QOR_SER_FIELD(WebNetStatUrlFltStat, hostIp),      QOR_SER_FIELD(WebNetStatUrlFltStat, referer),
    QOR_SER_FIELD(WebNetStatUrlFltStat, categories),  {}};
constinit const qor::SerObjDescriptor WebNetStatUrlFltStat::descriptor =
    qor::DescribeRecord<WebNetStatUrlFltStat>("WebNetStatUrlFltStat", UrlFltStatFields);

constexpr qor::SerFieldDescriptor RatingFields[] = {QOR_SER_FIELD(WebNetStatRating, color), {}};
constinit const qor::SerObjDescriptor WebNetStatRating::descriptor =
    qor::DescribeRecord<WebNetStatRating>("WebNetStatRating", RatingFields);

constexpr qor::SerFieldDescriptor CategoryFields[] = {QOR_SER_FIELD(WebNetStatCategory2, categories), {}};
constinit const qor::SerObjDescriptor WebNetStatCategory2::descriptor =
    qor::DescribeRecord<WebNetStatCategory2>("WebNetStatCategory", CategoryFields);

constexpr qor::SerFieldDescriptor TreatsFields[] = {
    QOR_SER_FIELD(WebNetStatTreats, isMalware), QOR_SER_FIELD(WebNetStatTreats, isPhishing), {}};
constinit const qor::SerObjDescriptor WebNetStatTreats::descriptor =
    qor::DescribeRecord<WebNetStatTreats>("WebNetStatTreats", TreatsFields);

constexpr qor::SerFieldDescriptor UrlInfoFields[] = {QOR_SER_FIELD(WebNetStatURLInfo2, url),
                                                     QOR_SER_FIELD(WebNetStatURLInfo2, rate),
                                                     QOR_SER_FIELD(WebNetStatURLInfo2, category),
                                                     QOR_SER_FIELD(WebNetStatURLInfo2, treats),
                                                     {}};
constinit const qor::SerObjDescriptor WebNetStatURLInfo2::descriptor =
    qor::DescribeRecord<WebNetStatURLInfo2>("WebNetStatURLInfo", UrlInfoFields);

constexpr qor::SerFieldDescriptor RequestBaseFields[] = {QOR_SER_FIELD(WebNetStatRequestBase, profileId), {}};
constinit const qor::SerObjDescriptor WebNetStatRequestBase::descriptor =
    qor::DescribeRecord<WebNetStatRequestBase>("WebNetStatRequestBase", RequestBaseFields);

constexpr qor::SerFieldDescriptor BlackWhiteUrlBaseFields[] = {QOR_SER_FIELD(WebNetStatBlackWhiteURLBase, url),
                                                               QOR_SER_FIELD(WebNetStatBlackWhiteURLBase, domain),
                                                               QOR_SER_FIELD(WebNetStatBlackWhiteURLBase, referer),
                                                               {}};
constinit const qor::SerObjDescriptor WebNetStatBlackWhiteURLBase::descriptor =
    qor::DescribeRecord<WebNetStatBlackWhiteURLBase>("WebNetStatBlackWhiteURLBase", BlackWhiteUrlBaseFields);

constexpr qor::SerFieldDescriptor ContextFields[] = {QOR_SER_FIELD(WebNetStatContext, context), {}};
constinit const qor::SerObjDescriptor WebNetStatContext::descriptor =
    qor::DescribeRecord<WebNetStatContext>("WebNetStatContext", ContextFields);

constexpr qor::SerFieldDescriptor ApplicationInfoFields[] = {QOR_SER_FIELD(ApplicationInfo, fileHash),
                                                             QOR_SER_FIELD(ApplicationInfo, fileSize),
                                                             QOR_SER_FIELD(ApplicationInfo, fileName),
                                                             {}};
constinit const qor::SerObjDescriptor ApplicationInfo::descriptor =
    qor::DescribeRecord<ApplicationInfo>("ApplicationInfo", ApplicationInfoFields);

}  // namespace webnetstat
