#include "host/downloads/downloads.h"

#include "api/task/settings.h"
#include "host/http/pipeline.h"
#include "platform/sid.h"

namespace host {
namespace {

using namespace wd::file_download_control;

std::string DescribeVerdict(const FileTransferControlVerdict& verdict) {
    return "download of " + std::string(NameOfFileCategory(verdict.category));
}

FileDownloadSettings DownloadSettingsOf(const wd::parental_control::TaskSettings& settings) {
    FileDownloadSettings converted;
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.fileDownloadControlEnabled) continue;
        converted.push_back({wd::UserId(platform::SidToText(principalId).value())});
        auto& [denied, monitored] = converted.back().categories;
        for (const auto& [isEnabled, format] : user.fileDownloadFormats) {
            (isEnabled ? denied : monitored).push_back(FileTransferRuleKind{format});
        }
    }
    return converted;
}

}  // namespace

qor::ResultCode Downloads::Sink::FileDownloadDenied(const wd::UserId* userId, const Record* record) {
    return Serve([&] { Tell(*userId, "tries to download ", *record); });
}

qor::ResultCode Downloads::Sink::FileDownloadAllowed(const wd::UserId* userId, const Record* record) {
    return Serve([&] {
        if (record->category == FileTransferRuleKind{}) {
            ++allowedWithoutCategory;
        } else {
            Tell(*userId, "downloads ", *record);
        }
    });
}

void Downloads::Sink::Tell(const wd::UserId& userId, const char* deed, const Record& record) {
    transcript_.Add(users_.NameOf(userId),
                    deed + std::string(record.url) + " (" + std::string(NameOfFileCategory(record.category)) + ")");
}

Downloads::Downloads(Host& host) : sink(host), pages(DescribeVerdict), host_(host) {
    host.Get<Pipeline>();
    host.locator.Provide<transfers::IFormatRecognitionService>(recognition);
    host.locator.Provide<IResponseProviderLocator>(pages);
}

void Downloads::OnSettings(const wd::parental_control::TaskSettings& settings) {
    const FileDownloadSettings users = DownloadSettingsOf(settings);
    if (users.empty()) {
        running_ = {};
    } else if (running_.manager) {
        qor::CheckResult(running_.manager->SetSettings(&users));
    } else {
        running_ = Launch(users);
    }
}

Downloads::Running Downloads::Launch(const FileDownloadSettings& settings) {
    Locator& locator = host_.locator;
    IFileDownloadControlEventsSink* const events = &sink;
    const auto control =
        qor::Fetch(*locator.Create<IFileDownloadControlProvider>(wd::class_id::FileDownloadControlProvider),
                   &IFileDownloadControlProvider::CreateFileDownloadControl, &settings, &events);
    const auto analyzer = qor::query_interface_cast<IFileDownloadControlUrlAnalyzer>(control);

    const auto filters = locator.Create<IFilterFactoryProvider>(wd::class_id::FileDownloadFilterFactoryProvider);
    const auto requests = qor::Fetch(*filters, &IFilterFactoryProvider::GetRequestFilterFactory, analyzer.get());
    const auto responses = qor::Fetch(*filters, &IFilterFactoryProvider::GetResponseFilterFactory, control.get());
    const wd::pipeline::FilterRegistrationInfo info{.filterId = wd::class_id::FileDownloadFilterFactoryProvider};
    return {qor::query_interface_cast<IFileDownloadControlManager>(control),
            {&locator, info, requests.get(), {}},
            {&locator, info, responses.get(), {}}};
}

}  // namespace host
