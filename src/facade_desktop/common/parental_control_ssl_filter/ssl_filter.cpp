#include "facade_desktop/common/parental_control_ssl_filter/ssl_filter.h"

#include "api/http/pipeline.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "qor/object.h"

namespace wd::parental_control {
namespace {

using app_ctrl::IBrowserDetector;
using app_ctrl::IProcessMonitor;
using ProcessServices = qor::ServiceProvider<IProcessMonitor, IBrowserDetector>;

/// Has a connection decoded when it belongs to a browser of one of its users.
class SslFilter : public qor::ObjectBase<ssl::IConnectionFilter> {
public:
    SslFilter(qor::IServiceLocator* locator, const ProcessServices& services, const UserIds& users)
        : ObjectBase(locator), users_(users), services_(services) {}

    qor::ResultCode NeedDecode(http::IConnection* connection, const void*, ssl::Decision* decision) override {
        return Boundary([&] {
            qor::Check(connection && decision);
            *decision = Decide(qor::Fetch(*connection, &http::IConnection::GetInfo).processId);
        });
    }

private:
    ssl::Decision Decide(uint32_t processId) const {
        IProcessMonitor& processes = *services_.Service<IProcessMonitor>();
        const UserId user = helpers::ExtractUserId(processId, &processes);
        if (std::ranges::find(users_, user) == users_.end()) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
                << "Decoding is not enabled for the user = " << user << ", pid = " << processId;
            return ssl::Decision::DoNotDecode;
        }
        if (!helpers::IsBrowserProcess(processId, processes, *services_.Service<IBrowserDetector>())) {
            return ssl::Decision::DoNotDecode;
        }
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "pid = " << processId << " is a browser, decode";
        return ssl::Decision::Decode;
    }

    const UserIds users_;
    const ProcessServices services_;
};

class SslFilterFactory : public qor::ObjectBase<ISslFilterFactory> {
public:
    explicit SslFilterFactory(qor::IServiceLocator* locator) : ObjectBase(locator), services_(locator) {}

    qor::ResultCode CreateFilter(const UserIds* users, ssl::IConnectionFilter** filter) override {
        return Boundary([&] {
            qor::Check(users && filter && !*filter);
            *filter = qor::CreateInstance<SslFilter>(Locator(), services_, *users).detach();
        });
    }

private:
    const ProcessServices services_;
};

}  // namespace

qor::ResultCode GetSslFilterFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SslFilterFactory>(locator, out);
}

}  // namespace wd::parental_control
