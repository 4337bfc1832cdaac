#include "facade_desktop/web_site_control_facade/categorization/categorizer_wrapper.h"

#include "qor/object.h"
#include "qor/text/cast.h"
#include "qor/trace.h"

namespace wd::web_site_control {
namespace {

using namespace categorizer;

class DummyLocalCategorizerSession : public qor::SimpleObjectBase<ISession2> {
public:
    qor::ResultCode ProcessData(const qor::ByteRange*, bool* needMoreData) override {
        *needMoreData = false;
        return qor::result::Ok;
    }

    qor::ResultCode EndOfData() override { return qor::result::Ok; }

    qor::ResultCode GetResult(CategorizationResult* result) override {
        result->data.clear();
        result->categories.clear();
        result->heuristicCategories.clear();
        return qor::result::Ok;
    }
};

class UnavailableCategorizerSession : public DummyLocalCategorizerSession {
public:
    explicit UnavailableCategorizerSession(qor::ResultCode failure)
        : failure_(failure == qor::result::OutOfMemory ? failure : qor::result::Ok) {}

    qor::ResultCode GetResult(CategorizationResult* result) override {
        return qor::Failed(failure_) ? failure_ : DummyLocalCategorizerSession::GetResult(result);
    }

private:
    const qor::ResultCode failure_;
};

}  // namespace

CategorizerWrapper::CategorizerWrapper(qor::IServiceLocator* locator)
    : tracer_(qor::TryGetInterface<qor::ITracer>(locator)), source_(qor::GetInterface<ICategorizerSource>(locator)) {}

qor::objptr_t<ISession2> CategorizerWrapper::CreateSession(const FacadeSessionRequest& request,
                                                           ICategorizationEvents2* events) const {
    const CategorizerMode mode = mode_;
    if (mode == CategorizerMode::None) return qor::CreateSimpleObject<DummyLocalCategorizerSession>();

    qor::objptr_t<ISession2> session;
    const qor::ResultCode result = qor::Boundary(nullptr, [&] { session = CreateHostSession(request, events, mode); });
    if (qor::Succeeded(result)) return session;
    QOR_TRACE(tracer_, qor::TraceLevel::Warning)
        << "wd::web_site_control::CategorizerWrapper::CreateSession No categorizer session for url=" << request.url
        << ", judging by the lists alone: " << qor::FormatSpec{.base = 16} << result;
    return qor::CreateSimpleObject<UnavailableCategorizerSession>(result);
}

qor::objptr_t<ISession2> CategorizerWrapper::CreateHostSession(const FacadeSessionRequest& request,
                                                               ICategorizationEvents2* events,
                                                               CategorizerMode mode) const {
    const auto sessions = qor::Fetch(*source_, &ICategorizerSource::GetSessionCategorizer);
    // The conversion that cannot fail: a stray byte in the URL must not leave the page unjudged.
    const CategorizerSessionRequest sessionRequest{.url = qor::text::NarrowToWide(request.url),
                                                   .contentType = request.contentType,
                                                   .categorizerValue = request.categorizerValue,
                                                   .mode = mode};
    return qor::Fetch(*sessions, &ISessionCategorizer::CreateSession, &sessionRequest, events);
}

}  // namespace wd::web_site_control
