#include "facade_desktop/file_download_control/http/filter_factory_provider.h"

#include <charconv>

#include "facade_desktop/file_download_control/http/filters.h"
#include "facade_desktop/helpers/http/header_fields.h"
#include "internal/helpers/pipeline/session_information.h"

namespace wd::file_download_control {
namespace {

using Services = helpers::FilterServices<IResponseProviderLocator>;

/// 0, for unknown, unless the field is a number that fits and is not negative.
uint32_t ParseContentLength(std::string_view field) {
    if (field.starts_with('+')) field.remove_prefix(1);
    const char* const end = field.data() + field.size();
    uint32_t length = 0;
    return std::from_chars(field.data(), end, length).ptr == end ? length : 0;
}

struct RequestFilterFactoryImpl {
    qor::objptr_t<pipeline::IFilter> operator()(const qor::ObjectRootEx& factory,
                                                pipeline::IRequestFilterSession& session) const {
        return qor::CreateInstance<RequestFilterImpl>(factory.Locator(), session, services, analyzer);
    }

    qor::objptr_t<IFileDownloadControlUrlAnalyzer> analyzer;
    std::shared_ptr<const Services> services;
};

struct ResponseFilterFactoryImpl {
    qor::objptr_t<pipeline::IFilter> operator()(const qor::ObjectRootEx& factory,
                                                pipeline::IResponseFilterSession& session) const {
        if (!helpers::IsSessionToBeAnalyzed(helpers::GetSessionInformation(session).method)) return nullptr;
        auto download = CreateDownloadSession(wd::http::ResponseSession(session));
        return qor::CreateInstance<ResponseFilterImpl>(factory.Locator(), session, services, std::move(download));
    }

    qor::objptr_t<IFileTransferControlSession> CreateDownloadSession(const wd::http::ResponseSession& session) const {
        const auto header = session.GetResponseHeader();
        const auto type = wd::http::CrackContentType(wd::http::ExtractHeaderField(*header, "Content-Type"));
        const FileTransferSessionParams params{
            session.GetUrl(), type.mediaType,
            ParseContentLength(wd::http::ExtractHeaderField(*header, "Content-Length"))};
        const UserId userId = helpers::ExtractUserId(session.GetProcessId(), services->processes.get());
        return qor::Fetch(*sessions, &IFileDownloadControlSessionFactory::CreateSession, &userId, &params);
    }

    qor::objptr_t<IFileDownloadControlSessionFactory> sessions;
    std::shared_ptr<const Services> services;
};

class FilterFactoryProvider : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetRequestFilterFactory(IFileDownloadControlUrlAnalyzer* analyzer,
                                            pipeline::IRequestFilterFactory** factory) override {
        return Boundary([&] {
            qor::Check(analyzer);
            helpers::MakeFilterFactory(Locator(), factory, RequestFilterFactoryImpl{analyzer, services_});
        });
    }

    qor::ResultCode GetResponseFilterFactory(IFileDownloadControlSessionFactory* sessions,
                                             pipeline::IResponseFilterFactory** factory) override {
        return Boundary([&] {
            qor::Check(sessions);
            helpers::MakeFilterFactory(Locator(), factory, ResponseFilterFactoryImpl{sessions, services_});
        });
    }

private:
    const std::shared_ptr<const Services> services_ = std::make_shared<const Services>(Locator());
};

}  // namespace

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FilterFactoryProvider>(locator, out);
}

}  // namespace wd::file_download_control
