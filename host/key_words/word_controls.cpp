#include "host/key_words/word_controls.h"

#include "api/task/task.h"
#include "host/http/pipeline.h"
#include "platform/sid.h"
#include "qor/text/cast.h"

namespace host {
namespace {

namespace key_words = wd::key_word_control;
namespace personal = wd::personal_info_control;
using wd::parental_control::TaskSettings;

std::string Quoted(std::u16string_view text) {
    return '"' + qor::text::WideToStdString(text) + '"';
}

template <class Record>
std::string DescribeRequest(const Record& record) {
    std::string text = " to " + std::string(record.url);
    if (!record.referer.empty()) text += " from " + std::string(record.referer);
    return text;
}

std::string DescribeVerdict(const personal::PersonalInfoControlVerdicter& verdict) {
    std::string reason = "personal data";
    const char* separator = ": ";
    for (const qor::WString& alias : verdict.foundWords) reason += std::exchange(separator, ", ") + Quoted(alias);
    return reason;
}

wd::UserId IdOf(const wd::PrincipalId& principalId) {
    return wd::UserId(platform::SidToText(principalId).value());
}

key_words::KeyWordSettings KeyWordsOf(const TaskSettings& settings, bool mayTrace) {
    key_words::KeyWordSettings converted;
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.keywordControlEnabled) continue;
        converted.push_back({IdOf(principalId), mayTrace});
        for (const auto& word : user.keywords) {
            if (word.isEnabled) converted.back().keyWords.push_back(word.keyWord);
        }
    }
    return converted;
}

personal::PersonalInfoSettings PersonalInfoOf(const TaskSettings& settings, bool mayTrace) {
    personal::PersonalInfoSettings converted;
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.personalInfoControlEnabled) continue;
        converted.push_back({IdOf(principalId), mayTrace, user.personalInfo});
    }
    return converted;
}

}  // namespace

std::string DescribeEvent(const key_words::KeyWordEventRecord& record) {
    return "sends the key word " + Quoted(record.keyWord) + DescribeRequest(record);
}

std::string DescribeEvent(const personal::PersonalInfoEventRecord& record) {
    return "tries to send " + Quoted(record.keyWord) + " (" + qor::text::WideToStdString(record.alias) + ")" +
           DescribeRequest(record);
}

WordControls::WordControls(Host& host)
    : keyWordSink(host), personalInfoSink(host), pages(DescribeVerdict), host_(host) {
    host.Get<Pipeline>();
    host.locator.Provide<personal::IResponseProviderLocator>(pages);
}

void WordControls::OnStart(const TaskSettings& settings) {
    started_ = true;
    OnSettings(settings);
}

void WordControls::OnSettings(const TaskSettings& settings) {
    if (!started_) return;
    const bool mayTrace = wd::parental_control::QueryHostOption(&host_.locator);

    Apply<key_words::IFilterFactoryProvider>(
        keyWords_, KeyWordsOf(settings, mayTrace), wd::class_id::KeyWordFilterFactoryProvider, [&](const auto& users) {
            using Provider = key_words::IKeyWordControlProvider;
            return qor::Fetch(*host_.locator.Create<Provider>(wd::class_id::KeyWordControlProvider),
                              &Provider::CreateKeyWordControl, &users, &keyWordSink);
        });
    Apply<personal::IFilterFactoryProvider>(
        personalInfo_, PersonalInfoOf(settings, mayTrace), wd::class_id::PersonalInfoFilterFactoryProvider,
        [&](const auto& users) {
            using Provider = personal::IPersonalInfoControlProvider;
            return qor::Fetch(*host_.locator.Create<Provider>(wd::class_id::PersonalInfoControlProvider),
                              &Provider::CreatePersonalInfoControl, &users, &personalInfoSink);
        });
}

void WordControls::OnStop() {
    started_ = false;
    keyWords_ = {};
    personalInfo_ = {};
}

template <class FilterFactoryProvider, class Manager, class Settings, class Create>
void WordControls::Apply(Running<Manager>& running, const Settings& settings, qor::ClassId filtersClass,
                         Create create) {
    if (settings.empty()) {
        running = {};
    } else if (running.manager) {
        qor::CheckResult(running.manager->SetSettings(&settings));
    } else {
        const auto control = create(settings);
        const auto filters = qor::Fetch(*host_.locator.Create<FilterFactoryProvider>(filtersClass),
                                        &FilterFactoryProvider::GetRequestFilterFactory, control.get());
        running = {qor::query_interface_cast<Manager>(control),
                   {&host_.locator, {.filterId = filtersClass}, filters.get(), {}}};
    }
}

}  // namespace host
