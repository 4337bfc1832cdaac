#include "facade_desktop/key_word_control/http/filter_factory_provider.h"

#include "api/key_word_control.h"
#include "facade_desktop/helpers/http/filter.h"
#include "facade_desktop/helpers/word_control/request_reader.h"

namespace wd::key_word_control {
namespace {

/// Only watches: the session does the reporting, and the request goes on as it is.
class RequestFilterImpl : public helpers::FilterBase {
public:
    RequestFilterImpl(qor::IServiceLocator* locator, qor::objptr_t<IKeyWordControlSession> words)
        : FilterBase(locator, prefix_), words_(std::move(words)) {}

    qor::ResultCode OnData(const qor::ByteRange* chunk) override { return words_->CheckData(chunk); }
    qor::ResultCode OnEndOfData() override { return qor::result::Ok; }

private:
    static inline helpers::FilterTracePrefix prefix_{"request_filter:"};

    const qor::objptr_t<IKeyWordControlSession> words_;
};

struct RequestFilterFactoryImpl {
    qor::objptr_t<pipeline::IFilter> operator()(const qor::ObjectRootEx& factory,
                                                pipeline::IRequestFilterSession& session) const {
        auto words = reader.OpenSession(*control, &IKeyWordControlSessionFactory::CreateSession, session);
        if (!words) return nullptr;
        return qor::CreateInstance<RequestFilterImpl>(factory.Locator(), std::move(words));
    }

    qor::objptr_t<IKeyWordControlSessionFactory> control;
    helpers::word_control::RequestReader reader;
};

class FilterFactoryProvider : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetRequestFilterFactory(IKeyWordControlSessionFactory* control,
                                            pipeline::IRequestFilterFactory** factory) override {
        return Boundary([&] {
            qor::Check(control);
            helpers::MakeFilterFactory(Locator(), factory, RequestFilterFactoryImpl{control, reader_});
        });
    }

private:
    const helpers::word_control::RequestReader reader_{Locator(), "KeyWordSessionParams {"};
};

}  // namespace

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FilterFactoryProvider>(locator, out);
}

}  // namespace wd::key_word_control
