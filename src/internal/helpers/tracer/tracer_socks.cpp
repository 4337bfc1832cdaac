#include "internal/helpers/tracer/tracer_socks.h"

#include <algorithm>

#include "qor/object.h"

namespace wd {
namespace {

/// Hides room for the prefix in front of the buffer that the caller writes to.
class TracerSocks : public qor::SimpleObjectBase<qor::ITracer> {
public:
    TracerSocks(qor::IServiceLocator* locator, std::string_view prefix)
        : tracer_(qor::GetInterface<qor::ITracer>(locator)), prefix_(qor::String(prefix) + "\t") {}

    qor::ResultCode ReserveRecord(qor::TraceLevel level, char** buffer, uint32_t size) override {
        if (size > UINT32_MAX - PrefixLength()) return qor::result::OutOfMemory;
        char* whole = *buffer ? *buffer - PrefixLength() : nullptr;
        const qor::ResultCode answer = tracer_->ReserveRecord(level, &whole, size + PrefixLength());
        if (answer == qor::result::Ok) *buffer = whole + PrefixLength();
        return answer;
    }

    void CommitRecord(char* buffer, uint32_t length) override {
        if (!buffer) return tracer_->CommitRecord(buffer, length);
        char* const whole = buffer - PrefixLength();
        std::ranges::copy(prefix_, whole);
        tracer_->CommitRecord(whole, length + PrefixLength());
    }

private:
    uint32_t PrefixLength() const { return static_cast<uint32_t>(prefix_.size()); }

    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::String prefix_;
};

}  // namespace

qor::objptr_t<qor::ITracer> MakeTracerSocks(qor::IServiceLocator* locator, std::string_view prefix) {
    return qor::CreateSimpleObject<TracerSocks>(locator, prefix);
}

}  // namespace wd
