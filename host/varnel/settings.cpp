#include "host/varnel/settings.h"

#include <cstdio>

#include "api/task/settings_converter.h"
#include "host/desktop/catalogue.h"
#include "host/varnel/framework.h"

namespace host {
namespace {

using namespace varnel;
using wd::parental_control::DayTimeRange;
using wd::parental_control::TaskSettings;

template <class T>
T& Append(cVector<T>& vector) {
    T* const element = vector.AppendDefault();
    if (!element) throw std::bad_alloc();
    return *element;
}

void ReadText(const Field& field, VarnelString& text) {
    qor::CheckResult(text.Assign(field.Wide()));
}

void ReadNumbers(const Field& list, cVector<uint32_t>& numbers) {
    for (const Field& item : list.Items()) Append(numbers) = item.Number();
}

uint32_t ReadByte(const Field& field) {
    if (field.Number() > UINT8_MAX) field.Fail("must be at most 255");
    return field.Number();
}

/// Sets a control's switch, and returns its block. `true` and `false` stand for an empty one.
Field ReadSwitch(const Field& block, Bool& isEnabled) {
    isEnabled = block.IsObject() ? block["enabled"].Flag(true) : block.Flag(false);
    return block.IsObject() ? block : Field::Parse("{}");
}

/// Seconds since midnight, from "08:00" or "08:00:30".
std::optional<uint32_t> ParseTimeOfDay(const std::string& text) {
    constexpr uint32_t Day = 24 * 60 * 60;
    unsigned hour = 0, minute = 0, second = 0;
    int length = 0;
    std::sscanf(text.c_str(), "%2u:%2u%n:%2u%n", &hour, &minute, &length, &second, &length);
    const uint32_t time = (hour * 60 + minute) * 60 + second;
    const bool isValid = length > 0 && text[length] == 0 && hour <= 24 && minute < 60 && second < 60 && time <= Day;
    return isValid ? std::optional(time) : std::nullopt;
}

void ReadPeriods(const Field& list, uint32_t kind, cVector<cVnTimeOfDayRange>& periods) {
    for (const Field& item : list.Items()) {
        const std::string text = item.Text();
        const size_t dash = text.find('-');
        const auto start = ParseTimeOfDay(text.substr(0, dash)), end = ParseTimeOfDay(text.substr(dash + 1));
        if (!start || !end || *start >= *end) item.Fail(R"(must be a period of one day, such as "08:00-20:00")");
        cVnTimeOfDayRange& period = Append(periods);
        period.kind = kind;
        period.start = *start;
        period.end = *end;
    }
}

/// What a control makes of an hour that no period covers.
enum class Unlisted { IsForbidden, IsAllowed };

/// Changes only the limits that `rules` names.
void ReadDay(const Field& rules, Unlisted unlisted, cVnDayTimeRestriction& day) {
    if (const Field limit = rules["dayLimit"]) {
        day.useDayLimit = true;
        day.dayLimitInSeconds = limit.Number();
    }
    if (rules["allowed"] || rules["forbidden"]) {
        day.usePeriods = true;
        day.periods.Clear();
        if (rules["allowed"] && unlisted == Unlisted::IsAllowed) {
            cVnTimeOfDayRange& wholeDay = Append(day.periods);
            wholeDay.kind = DayTimeRange::Forbidden;
            wholeDay.end = 24 * 60 * 60;
        }
        ReadPeriods(rules["allowed"], DayTimeRange::Allowed, day.periods);
        ReadPeriods(rules["forbidden"], DayTimeRange::Forbidden, day.periods);
    }
    if (const Field outage = rules["break"]) {
        day.useOutage = true;
        day.outage.regularityInSeconds = outage["every"].Number();
        day.outage.durationInSeconds = outage["for"].Number();
    }
}

void ReadSchedule(const Field& schedule, cVnWeekScheduleRestriction& week, Unlisted unlisted = Unlisted::IsForbidden) {
    constexpr std::string_view Names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    constexpr size_t Saturday = 5;
    for (size_t day = 0; day < week.days.size(); ++day) {
        ReadDay(schedule, unlisted, week.days[day]);
        ReadDay(schedule[day < Saturday ? "weekdays" : "weekend"], unlisted, week.days[day]);
        ReadDay(schedule[Names[day]], unlisted, week.days[day]);
    }
}

void ReadApplications(const Field& field, Catalogue& catalogue, cVnApplicationControlUserSettings& control) {
    const Field block = ReadSwitch(field, control.isEnabled);
    const bool askToBlock = block["askToBlock"].Flag(false);
    const auto add = [&](const std::string& name) -> cVnApplicationSettings& {
        cVnApplicationSettings& entry = Append(control.applications);
        entry.applicationId = catalogue.GetApplication(name).id;
        entry.applicationHash = catalogue.GetApplication(name).hash;
        entry.askToBlock = askToBlock;
        return entry;
    };

    for (const Field& name : block["blackList"].Items()) add(name.Text()).isInBlackList = true;
    for (const Field& limits : block["limits"].Members()) {
        cVnApplicationSettings& entry = add(limits.Name());
        entry.askToBlock = limits["askToBlock"].Flag(askToBlock);
        ReadSchedule(limits, entry.schedule, Unlisted::IsAllowed);
    }
    for (const Field& name : block["blockedCategories"].Items()) {
        cVnCategorySettings& entry = Append(control.categories);
        entry.categoryId = catalogue.GetCategory(name.Text()).id;
        entry.isEnabled = true;
    }
    if (const Field age = block["age"]) {
        control.enableAgeRequirements = true;
        control.ageRequirements = ReadByte(age);
    }
    control.enableBlockedContentCategories = static_cast<bool>(block["blockedContent"]);
    ReadNumbers(block["blockedContent"], control.blockedContentCategories);
}

void ReadComputer(const Field& field, cVnComputerControlUserSettings& control) {
    const Field block = ReadSwitch(field, control.isEnabled);
    ReadSchedule(block, control.schedule);
    control.askToBlock = block["askToBlock"].Flag(false);
}

void ReadUrlRules(const Field& list, bool isBlackList, cVector<cVnUrlRule>& rules) {
    for (const Field& item : list.Items()) {
        cVnUrlRule& rule = Append(rules);
        rule.isBlackList = isBlackList;
        rule.isEnabled = item.IsText() || item["enabled"].Flag(true);
        rule.needExpandMask = item.IsText() || item["expand"].Flag(true);
        ReadText(item.IsText() ? item : item["mask"], rule.urlMask);
    }
}

void ReadWebSites(const Field& field, cVnWebSiteControlUserSettings& control) {
    const Field block = ReadSwitch(field, control.isEnabled);
    ReadUrlRules(block["blackList"], true, control.urlRules);
    ReadUrlRules(block["whiteList"], false, control.urlRules);
    control.allowWhiteListOnly = block["whiteListOnly"].Flag(false);
    ReadNumbers(block["deniedCategories"], control.denyCategories);
    ReadNumbers(block["prohibitedCategories"], control.strictProhibitedCategories);
    control.webActivityEnabled = block["webActivity"].Flag(false);
}

void ReadKeyWords(const Field& field, cVnKeywordControlUserSettings& control) {
    for (const Field& item : ReadSwitch(field, control.isEnabled)["words"].Items()) {
        cVnKeywordSettings& entry = Append(control.keywords);
        entry.isEnabled = item.IsText() || item["enabled"].Flag(true);
        ReadText(item.IsText() ? item : item["word"], entry.keyWord);
    }
}

void ReadPersonalInfo(const Field& field, cVnPersonalInfoControlUserSettings& control) {
    for (const Field& item : ReadSwitch(field, control.isEnabled)["data"].Members()) {
        cVnPersonalInfo& entry = Append(control.items);
        ReadText(item, entry.text);
        qor::CheckResult(entry.alias.SetText(item.Name().c_str(), CodePage::Utf8));
    }
}

void ReadDownloads(const Field& field, cVnFileDownloadControlUserSettings& control) {
    const Field lists = ReadSwitch(field, control.isEnabled);
    for (const bool isBlocked : {true, false}) {
        for (const Field& item : lists[isBlocked ? "blocked" : "monitored"].Items()) {
            cVnFileDownloadFormatSettings& entry = Append(control.formats);
            entry.isEnabled = isBlocked;
            entry.format = ReadByte(item);
        }
    }
}

void ReadContacts(const Field& list, cVector<cVnContactId>& contacts) {
    for (const Field& item : list.Items()) {
        cVnContactId& contact = Append(contacts);
        if (!item.IsText()) contact.kind = item["network"].Number(0);
        ReadText(item.IsText() ? item : item["id"], contact.identifier);
    }
}

void ReadSocialNetworks(const Field& field, cVnSocialNetworkControlUserSettings& control) {
    const Field block = ReadSwitch(field, control.isEnabled);
    ReadContacts(block["blackList"], control.blackListOfUsers);
    ReadContacts(block["whiteList"], control.whiteListOfUsers);
    control.contactsCheckingMode = block["whiteListOnly"].Flag(false);
    control.forbidKeywords = block["forbidKeyWords"].Flag(false);
    control.forbidPersonalInfo = block["forbidPersonalInfo"].Flag(false);
}

void ReadUser(const Field& user, Catalogue& catalogue, cVnParentalControlTaskUserSettings& record) {
    record.isEnabled = user["enabled"].Flag(true);
    ReadText(user["sid"], record.userId);
    ReadApplications(user["applications"], catalogue, record.applicationControl);
    ReadComputer(user["computer"], record.computerControl);
    ReadSchedule(ReadSwitch(user["internet"], record.internetControl.isEnabled), record.internetControl.schedule);
    ReadWebSites(user["webSites"], record.webSiteControl);
    ReadSwitch(user["safeSearch"], record.safeSearch.isEnabled);
    ReadSwitch(user["searchActivity"], record.safeSearch.searchActivityEnabled);
    ReadKeyWords(user["keyWords"], record.keywordControl);
    ReadPersonalInfo(user["personalInfo"], record.personalInfoControl);
    ReadDownloads(user["downloads"], record.fileDownloadControl);
    ReadSocialNetworks(user["socialNetworks"], record.socialNetworkControl);
}

/// Changes only the numbers that `field` names.
template <size_t Count>
void ReadNamedNumbers(const Field& field, const std::array<std::string_view, Count>& names,
                      std::array<uint32_t, Count>& numbers) {
    for (size_t i = 0; i < Count; ++i) numbers[i] = field[names[i]].Number(numbers[i]);
}

void ReadTaskWide(const Field& settings, cVnParentalControlTaskSettings& record) {
    record.isEnabled = settings["decodeTls"].Flag(true);
    if (const Field ratings = settings["ratingSystem"]) record.ratingSystem = 1 + ratings.Choice({"ESRB", "PEGI"});
    record.isTemporaryWhiteListEnabled = settings["temporaryWhiteList"].Flag(record.isTemporaryWhiteListEnabled);
    record.useVerdictCache = settings["verdictCache"].Flag(record.useVerdictCache);
    ReadNamedNumbers(settings["applicationWarnings"], {"first", "final"}, record.applicationUsagePeriods);
    ReadNamedNumbers(settings["socialNetworkLimits"], {"users", "emails", "reports", "chains"},
                     record.socialNetworkDictionaryLimits);
}

}  // namespace

TaskSettings ConvertSettings(Host& host, const Field& scenario) {
    host.Get<VarnelFramework>();
    const auto converter = host.locator.Create<wd::parental_control::ITaskVarnelSettingsConverter>(
        wd::class_id::TaskVarnelSettingsConverter);

    TaskSettings settings;
    cVnParentalControlTaskSettings record;
    qor::CheckResult(converter->ConvertToVarnelRecords(&settings, &record));  // the defaults
    ReadTaskWide(scenario["settings"], record);
    for (const Field& user : scenario["users"].Members()) ReadUser(user, host.Get<Catalogue>(), Append(record.users));
    qor::CheckResult(converter->ConvertToTaskSettings(&record, &settings));
    return settings;
}

}  // namespace host
