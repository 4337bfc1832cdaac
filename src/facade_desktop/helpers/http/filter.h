#pragma once

#include <atomic>
#include <string_view>

#include "api/http/pipeline.h"
#include "qor/object.h"

// What the HTTP filters of all controls, and their factories, have in common.

namespace wd::helpers {

/// Numbers the filters of one kind in their traces: `static inline FilterTracePrefix prefix_{"request_filter:"};`
class FilterTracePrefix {
public:
    constexpr explicit FilterTracePrefix(std::string_view text) : text_(text) {}

    /// The text and the next number, the first being 1.
    qor::String Next();

private:
    std::string_view text_;
    std::atomic<uint32_t> counter_ = 0;
};

/// A filter whose tracer puts the filter's number before every record.
class FilterBase : public qor::ObjectBase<pipeline::IFilter> {
protected:
    FilterBase(qor::IServiceLocator* locator, FilterTracePrefix& prefix);
    ~FilterBase();
};

namespace detail {

template <class Session, class Create>
class FilterFactory : public qor::ObjectBase<pipeline::IFilterFactory<Session>> {
public:
    FilterFactory(qor::IServiceLocator* locator, Create create)
        : FilterFactory::ObjectBase(locator), create_(std::move(create)) {}

    qor::ResultCode CreateFilter(Session* session, pipeline::IFilter** out) override {
        return this->Boundary([&] {
            qor::Check(session && out);
            qor::objptr_t<pipeline::IFilter> filter = create_(*this, *session);
            if (!filter) {
                QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress) << "Ignore session";
                return qor::result::False;
            }
            *out = filter.detach();
            return qor::result::Ok;
        });
    }

private:
    const Create create_;
};

}  // namespace detail

/// Hands out a factory that calls `create(const qor::ObjectRootEx& factory, Session&)`, on any thread, for each
/// session. That returns the filter, or null to decline the session. It must own all that it captures.
template <class Session, class Create>
void MakeFilterFactory(qor::IServiceLocator* locator, pipeline::IFilterFactory<Session>** out, Create create) {
    qor::Check(out);
    *out = qor::CreateInstance<detail::FilterFactory<Session, Create>>(locator, std::move(create)).detach();
}

}  // namespace wd::helpers
