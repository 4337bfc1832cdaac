#include "facade_desktop/web_site_control_facade/categorization/categorizer_wrapper.h"

#include "qor/object.h"
#include "qor/text/cast.h"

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

}  // namespace

CategorizerWrapper::CategorizerWrapper(qor::IServiceLocator* locator)
    : source_(qor::GetInterface<ICategorizerSource>(locator)) {}

qor::objptr_t<ISession2> CategorizerWrapper::CreateSession(const FacadeSessionRequest& request,
                                                           ICategorizationEvents2* events) const {
    const CategorizerMode mode = mode_;
    if (mode == CategorizerMode::None) return qor::CreateSimpleObject<DummyLocalCategorizerSession>();

    const auto sessions = qor::Fetch(*source_, &ICategorizerSource::GetSessionCategorizer);
    // The conversion that cannot fail: a stray byte in the URL must not leave the page unjudged.
    const CategorizerSessionRequest sessionRequest{.url = qor::text::NarrowToWide(request.url),
                                                   .contentType = request.contentType,
                                                   .categorizerValue = request.categorizerValue,
                                                   .mode = mode};
    return qor::Fetch(*sessions, &ISessionCategorizer::CreateSession, &sessionRequest, events);
}

}  // namespace wd::web_site_control
