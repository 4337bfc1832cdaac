#include "facade_desktop/parental_control_task/web_site_control/content_blocker_factory.h"

#include "internal/helpers/user_info/extract_user_id.h"
#include "internal/helpers/user_info/principalid_converters.h"

namespace wd::parental_control::web_site_control {
namespace {

using namespace content_blocker;
using enum qor::TraceLevel;

struct DummyContentBlockerSession : qor::SimpleObjectBase<IContentBlockerSession> {
    static constexpr uint32_t NoBlocker = 1;

    qor::ResultCode Block(IBlockStatusCallback* callback) override {
        if (callback) callback->OnBlockResult(NoBlocker);
        return qor::result::False;
    }
};

template <class IFactory>
class DummyFactory : public qor::ObjectBase<IFactory> {
public:
    DummyFactory(qor::IServiceLocator* locator, const char* trace)
        : qor::ObjectBase<IFactory>(locator), trace_(trace) {}

    qor::ResultCode CreateSession(const qor::String& url, const uint32_t& processId,
                                  IContentBlockerSession** session) override {
        return this->Boundary([&] {
            QOR_TRACE(this->Tracer(), Progress) << trace_ << url << ", pid = " << processId;
            *session = qor::CreateSimpleObject<DummyContentBlockerSession>().detach();
        });
    }

private:
    const char* const trace_;
};

using DummyContentBlockerFactory = DummyFactory<IContentBlockerSessionFactory>;
using DummyImageContentBlockerFactory = DummyFactory<IImageBlockerSessionFactory>;

}  // namespace

ContentBlockerFactory::ContentBlockerFactory(qor::IServiceLocator* locator)
    : ObjectBase(locator),
      processes_(qor::GetInterface<app_ctrl::IProcessMonitor>(locator)),
      provider_(qor::GetInterface<ISessionFactoriesProvider>(locator)),
      dummies_{
          qor::CreateSimpleObject<DummyContentBlockerFactory>(locator, "Create dummy content blocker session, url = "),
          qor::CreateSimpleObject<DummyImageContentBlockerFactory>(locator,
                                                                   "Create dummy image blocker session, url = ")} {}

void ContentBlockerFactory::EnableForUsers(const std::vector<PrincipalId>& users) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::ContentBlockerFactory::EnableForUsers"
                                  << ", amount of users to enable = " << users.size();
    Table table;
    for (const PrincipalId& user : users) {
        QOR_TRACE(Tracer(), Progress) << "Activate content blocker factory for user = "
                                      << helpers::ConvertPrincipalIdToStringSid(user);
        table.emplace(user,
                      Factories{qor::Fetch(*provider_, &ISessionFactoriesProvider::GetContentBlockerFactory, &user),
                                qor::Fetch(*provider_, &ISessionFactoriesProvider::GetImageBlockerFactory, &user)});
    }
    table_.Set(std::move(table));
}

qor::ResultCode ContentBlockerFactory::CreateContentBlockerSession(const qor::String& url, const uint32_t& processId,
                                                                   IContentBlockerSession** session) {
    return Boundary([&] { return FindFactories(processId).content->CreateSession(url, processId, session); });
}

qor::ResultCode ContentBlockerFactory::CreateImageBlockerSession(const qor::String& url, const uint32_t& processId,
                                                                 IContentBlockerSession** session) {
    return Boundary([&] { return FindFactories(processId).image->CreateSession(url, processId, session); });
}

ContentBlockerFactory::Factories ContentBlockerFactory::FindFactories(uint32_t processId) const {
    const PrincipalId user = helpers::ExtractUserIdOfProcess(processId, processes_.get());
    qor::Check(!user.empty(), u"the process has no user");

    const auto table = table_.Get();
    if (const auto found = table->find(user); found != table->end()) return found->second;
    QOR_TRACE(Tracer(), Progress) << "Dummy content blocker factory to be used for user = "
                                  << helpers::ConvertPrincipalIdToStringSid(user);
    return dummies_;
}

}  // namespace wd::parental_control::web_site_control
