#include "facade_desktop/parental_control_task/task_settings_converter.h"

#include "api/task/settings_converter.h"
#include "api/varnel/buffer.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "internal/helpers/varnel/g_root_initializer.h"
#include "qor/object.h"

namespace wd::parental_control {
namespace {

using namespace varnel;

template <class T, class Record>
concept Is = std::same_as<std::remove_const_t<T>, Record>;

// Which field of a record is which of the task's. One list serves both directions: `convert` is `ToTask` or `ToVarnel`.

void PairFields(Is<cVnTimeOfDayRange> auto& record, auto& task, auto convert) {
    convert(record.kind, task.type);
    convert(record.start, task.from);
    convert(record.end, task.to);
}

void PairFields(Is<cVnDayTimeRestriction> auto& record, auto& task, auto convert) {
    convert(record.useDayLimit, task.useDayLimit);
    convert(record.dayLimitInSeconds, task.dayLimitInSeconds);
    convert(record.usePeriods, task.usePeriods);
    convert(record.periods, task.periods);
    convert(record.useOutage, task.useOutage);
    convert(record.outage.regularityInSeconds, task.outageRegularityInSeconds);
    convert(record.outage.durationInSeconds, task.outageDurationInSeconds);
}

void PairFields(Is<cVnWeekScheduleRestriction> auto& record, auto& task, auto convert) {
    for (size_t day = 0; day < task.size(); ++day) convert(record.days[day], task[day]);
}

void PairFields(Is<cVnApplicationSettings> auto& record, auto& task, auto convert) {
    convert(record.applicationId, task.applicationId);
    convert(record.applicationHash, task.applicationHash);
    convert(record.isInBlackList, task.isInBlackList);
    convert(record.schedule, task.schedule);
    convert(record.askToBlock, task.askToBlock);
}

void PairFields(Is<cVnCategorySettings> auto& record, auto& task, auto convert) {
    convert(record.categoryId, task.categoryId);
    convert(record.isEnabled, task.isEnabled);
}

void PairFields(Is<cVnPersonalInfo> auto& record, auto& task, auto convert) {
    convert(record.text, task.keyWord);
    convert(record.alias, task.alias);
}

void PairFields(Is<cVnKeywordSettings> auto& record, auto& task, auto convert) {
    convert(record.isEnabled, task.isEnabled);
    convert(record.keyWord, task.keyWord);
}

void PairFields(Is<cVnContactId> auto& record, auto& task, auto convert) {
    convert(record.kind, task.kind);
    convert(record.identifier, task.identifier);
}

void PairFields(Is<cVnUrlRule> auto& record, auto& task, auto convert) {
    convert(record.isEnabled, task.isEnabled);
    convert(record.isBlackList, task.isBlackList);
    convert(record.urlMask, task.urlMask);
    convert(record.needExpandMask, task.needExpandMask);
}

void PairFields(Is<cVnFileDownloadFormatSettings> auto& record, auto& task, auto convert) {
    convert(record.isEnabled, task.isEnabled);
    convert(record.format, task.format);
}

void PairFields(Is<cVnComputerControlUserSettings> auto& record, auto& task, auto convert) {
    convert(record.isEnabled, task.isEnabled);
    convert(record.schedule, task.schedule);
    convert(record.askToBlock, task.askToBlock);
    convert(record.secondFlag, task.secondFlag);
    convert(record.timeStamp, task.timeStamp);
}

void PairFields(Is<cVnApplicationControlUserSettings> auto& record, auto& user, auto convert) {
    convert(record.isEnabled, user.applicationControlEnabled);
    convert(record.applications, user.applications);
    convert(record.categories, user.applicationCategories);
    convert(record.enableAgeRequirements, user.enableAgeRequirements);
    convert(record.ageRequirements, user.ageRequirements);
    convert(record.enableBlockedContentCategories, user.enableBlockedContentCategories);
    convert(record.blockedContentCategories, user.blockedContentCategories);
}

void PairFields(Is<cVnSocialNetworkControlUserSettings> auto& record, auto& user, auto convert) {
    convert(record.isEnabled, user.socialNetworkControlEnabled);
    convert(record.blackListOfUsers, user.blackListOfUsers);
    convert(record.contactsCheckingMode, user.contactsCheckingMode);
    convert(record.whiteListOfUsers, user.whiteListOfUsers);
    convert(record.forbidKeywords, user.forbidKeywords);
    convert(record.forbidPersonalInfo, user.forbidPersonalInfo);
}

void PairFields(Is<cVnWebSiteControlUserSettings> auto& record, auto& user, auto convert) {
    convert(record.isEnabled, user.webSiteControlEnabled);
    convert(record.allowWhiteListOnly, user.allowWhiteListOnly);
    convert(record.urlRules, user.urlRules);
    convert(record.denyCategories, user.denyCategories);
    convert(record.strictProhibitedCategories, user.strictProhibitedCategories);
    convert(record.webActivityEnabled, user.webActivityEnabled);
}

void PairFields(Is<cVnParentalControlTaskUserSettings> auto& record, Is<TaskUserSettings> auto& user, auto convert) {
    convert(record.isEnabled, user.isEnabled);
    convert(record.applicationControl, user);
    convert(record.personalInfoControl.isEnabled, user.personalInfoControlEnabled);
    convert(record.personalInfoControl.items, user.personalInfo);
    convert(record.keywordControl.isEnabled, user.keywordControlEnabled);
    convert(record.keywordControl.keywords, user.keywords);
    convert(record.socialNetworkControl, user);
    convert(record.computerControl, user.computerControl);
    convert(record.webSiteControl, user);
    convert(record.internetControl.isEnabled, user.internetControlEnabled);
    convert(record.internetControl.schedule, user.internetSchedule);
    convert(record.safeSearch.isEnabled, user.safeSearchEnabled);
    convert(record.safeSearch.searchActivityEnabled, user.searchActivityEnabled);
    convert(record.fileDownloadControl.isEnabled, user.fileDownloadControlEnabled);
    convert(record.fileDownloadControl.formats, user.fileDownloadFormats);
}

void PairFields(Is<cVnParentalControlTaskUserSettings> auto& record, Is<TaskUserSettingsEntry> auto& entry,
                auto convert) {
    convert(record.userId, entry.principalId);
    convert(record, entry.settings);
}

void PairFields(Is<cVnParentalControlTaskSettings> auto& record, auto& task, auto convert) {
    convert(record.isEnabled, task.isEnabled);
    convert(record.socialNetworkDictionaryLimits, task.socialNetworkDictionaryLimits);
    convert(record.ratingSystem, task.ratingSystem);
    convert(record.applicationUsagePeriods, task.applicationUsagePeriods);
    convert(record.furtherPeriods, task.furtherPeriods);
    convert(record.isTemporaryWhiteListEnabled, task.isTemporaryWhiteListEnabled);
    convert(record.useVerdictCache, task.useVerdictCache);
    convert(record.users, task.users);
    for (size_t i = 0; i < task.additionalUserSettings.size(); ++i) {
        convert(record.additionalUserSettings[i], task.additionalUserSettings[i]);
    }
}

constexpr uint64_t UnitsPerTick = 10;
constexpr uint64_t TicksBefore1601 = 504911232000000000;

/// These two mean the same on both scales.
constexpr bool IsSpecialTime(uint64_t time) {
    return time == 0 || time == UINT64_MAX;
}

struct ToTask {
    template <class From, class To>
    void operator()(const From& from, To& to) const {
        if constexpr (std::derived_from<From, cSerializable>) {
            PairFields(from, to, *this);
        } else {
            to = static_cast<To>(from);
        }
    }

    template <class From, class To>
    void operator()(const cVector<From>& from, qor::Vector<To>& to) const {
        to.clear();
        to.reserve(from.size());
        for (const From& element : from) {
            To converted{};
            (*this)(element, converted);
            to.push_back(std::move(converted));
        }
    }

    void operator()(const VarnelString& from, qor::WString& to) const { to = from.view(); }
    void operator()(const VarnelString& from, qor::String& to) const { to = ReadVarnelText(from); }
    void operator()(const VarnelString& from, PrincipalId& to) const { to = helpers::StringToPrincipalId(from.view()); }

    void operator()(const DateTime& from, qor::datetime::DateTime& to) const {
        const uint64_t count = from.count;
        to = qor::datetime::DateTime(IsSpecialTime(count) ? count
                                                          : (count - TicksBefore1601 * UnitsPerTick) / UnitsPerTick);
    }
};

struct ToVarnel {
    template <class To, class From>
    void operator()(To& to, const From& from) const {
        if constexpr (std::derived_from<To, cSerializable>) {
            PairFields(to, from, *this);
        } else {
            to = from;
        }
    }

    template <class To, class From>
    void operator()(cVector<To>& to, const qor::Vector<From>& from) const {
        to.Clear();
        qor::CheckResult(to.Reserve(from.size()));
        for (const From& element : from) {
            To converted{};
            (*this)(converted, element);
            qor::CheckResult(to.PushBack(std::move(converted)));
        }
    }

    void operator()(VarnelString& to, const qor::WString& from) const {
        qor::CheckResult(to.SetText(from.c_str(), CodePage::Utf16));
    }

    void operator()(VarnelString& to, const qor::String& from) const {
        qor::CheckResult(to.SetText(from.c_str(), CodePage::Utf8));
    }

    void operator()(VarnelString& to, const PrincipalId& from) const {
        (*this)(to, helpers::ConvertPrincipalIdToStringSid(from));
    }

    void operator()(DateTime& to, const qor::datetime::DateTime& from) const {
        to.count = IsSpecialTime(from.Ticks()) ? from.Ticks() : (from.Ticks() + TicksBefore1601) * UnitsPerTick;
    }
};

class TaskVarnelSettingsConverter : public qor::ObjectBase<ITaskVarnelSettingsConverter> {
public:
    explicit TaskVarnelSettingsConverter(qor::IServiceLocator* locator) : ObjectBase(locator) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
            << "wd::parental_control::TaskVarnelSettingsConverter::TaskVarnelSettingsConverter";
        helpers::g_root_initializer(locator);
    }

    qor::ResultCode ConvertToTaskSettings(const cVnParentalControlTaskSettings* from, TaskSettings* to) override {
        return Boundary([&] {
            qor::Check(from && to);
            PairFields(*from, *to, ToTask());
        });
    }

    qor::ResultCode ConvertToVarnelRecords(const TaskSettings* from, cVnParentalControlTaskSettings* to) override {
        return Boundary([&] {
            qor::Check(from && to);
            PairFields(*to, *from, ToVarnel());
        });
    }
};

}  // namespace

qor::ResultCode GetTaskVarnelSettingsConverterObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<TaskVarnelSettingsConverter>(locator, out);
}

}  // namespace wd::parental_control
