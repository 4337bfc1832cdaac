#include "facade_desktop/common/response_provider/top_page_response_detector.h"

#include <deque>

#include "api/http/pipeline.h"
#include "facade_desktop/common/response_provider/top_page_script.h"
#include "platform/clock.h"
#include "qor/system/datetime/datetime.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {
namespace {

using custom_urls::ICustomUrlRegistrar;
using web_site_control::BlockingInfo;
using enum qor::TraceLevel;

/// One transparent pixel.
constexpr uint8_t Gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
                           0xff, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x0a, 0x00, 0x01, 0x00, 0x2c, 0x00, 0x00,
                           0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4c, 0x01, 0x00, 0x3b};

class ScopedCupUrlRegistration {
public:
    ScopedCupUrlRegistration(const qor::String& url, custom_urls::IUrlFilter* handler,
                             qor::objptr_t<ICustomUrlRegistrar> registrar, qor::ITracer* tracer)
        : tracer_(tracer),
          registrar_(std::move(registrar)),
          cupUrl_(qor::Fetch(*registrar_, &ICustomUrlRegistrar::Register, url, handler)) {
        QOR_TRACE(tracer_, Progress) << "TopPageResponseDetector: registered url " << url << " with CUP url "
                                     << cupUrl_;
    }

    ScopedCupUrlRegistration(const ScopedCupUrlRegistration&) = delete;
    ScopedCupUrlRegistration& operator=(const ScopedCupUrlRegistration&) = delete;

    ~ScopedCupUrlRegistration() {
        QOR_TRACE(tracer_, Progress) << "TopPageResponseDetector: unregistering CUP url " << cupUrl_;
        qor::Boundary(tracer_.get(), [this] { qor::CheckResult(registrar_->Unregister(cupUrl_)); });
    }

    const qor::String& CupUrl() const { return cupUrl_; }

private:
    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::objptr_t<ICustomUrlRegistrar> registrar_;
    const qor::String cupUrl_;
};

}  // namespace

/// Answers the requests for the CUP URL of one block page.
class TopPageResponseDetector::CupUrlHandler : public qor::ObjectBase<custom_urls::IUrlFilter> {
public:
    CupUrlHandler(qor::IServiceLocator* locator, qor::objptr_t<IEventSink> eventSink, const BlockingInfo& blockedPage)
        : ObjectBase(locator), eventSink_(std::move(eventSink)), blockedPage_(blockedPage) {}

    qor::ResultCode OnRequest(const qor::String& url, const void*, http::IRequestMessageHeader* request,
                              http::IResponseMessage** response) override {
        return Boundary([&] {
            if (!fired_.exchange(true)) {
                QOR_TRACE(Tracer(), Progress)
                    << "TopPageResponseDetector: top page detected, url=" << blockedPage_.url << " CUP url " << url;
                eventSink_->OnTopPageDetected(blockedPage_);
            }
            const auto image = qor::ByteRange::Of(Gif);
            qor::CheckResult(qor::GetInterface<http::IHttpResponseGenerator>(Locator())->GenerateResource(
                request, "image/gif", 0, &image, response));
        });
    }

private:
    const qor::objptr_t<IEventSink> eventSink_;
    const BlockingInfo blockedPage_;
    std::atomic<bool> fired_ = false;
};

/// Keeps each registration for its lifetime.
class TopPageResponseDetector::CupUrlRegistrations : public qor::ObjectBase<qor::IRunnable> {
public:
    explicit CupUrlRegistrations(qor::IServiceLocator* locator)
        : ObjectBase(locator), timer_(qor::GetInterface<qor::ITimer>(locator)) {}

    void Add(std::unique_ptr<ScopedCupUrlRegistration> registration) {
        // The expiry is fixed before the timer starts, or a punctual run could find it still a little ahead.
        const uint64_t expiry = platform::SystemTime() + qor::datetime::Duration(Lifetime).count();
        qor::CheckResult(timer_->ScheduleOnce(this, static_cast<uint32_t>(Lifetime.count())));

        const qor::sync::LockGuard guard(lock_);
        Purge();
        entries_.push_back({std::move(registration), expiry});
    }

    void Run() override {
        const qor::sync::LockGuard guard(lock_);
        Purge();
    }

    void UnregisterAll() {
        qor::sync::LockGuard guard(lock_);
        entries_.clear();
        guard.Unlock();
        timer_->Cancel(this);
    }

private:
    static constexpr std::chrono::milliseconds Lifetime = std::chrono::minutes(1);

    struct Entry {
        std::unique_ptr<ScopedCupUrlRegistration> registration;
        uint64_t expiry;
    };

    void Purge() {
        const uint64_t now = platform::SystemTime();
        while (!entries_.empty() && entries_.front().expiry <= now) entries_.pop_front();
    }

    const qor::objptr_t<qor::ITimer> timer_;

    qor::sync::CriticalSection lock_;
    std::deque<Entry> entries_;  // oldest first
};

TopPageResponseDetector::TopPageResponseDetector(qor::IServiceLocator* locator,
                                                 qor::objptr_t<IResponseProvider> responseProvider,
                                                 qor::objptr_t<IEventSink> eventSink)
    : ObjectBase(locator),
      customUrls_(qor::GetInterface<custom_urls::ICustomUrlProcessor>(locator)),
      normalizer_(qor::GetInterface<network_services::IUrlNormalizer>(locator)),
      responseProvider_(std::move(responseProvider)),
      eventSink_(std::move(eventSink)),
      registrations_(qor::CreateSimpleObject<CupUrlRegistrations>(locator)) {}

TopPageResponseDetector::~TopPageResponseDetector() {
    WithdrawPages();
}

void TopPageResponseDetector::WithdrawPages() {
    registrations_->UnregisterAll();
}

qor::ResultCode TopPageResponseDetector::ComposeNotificationHtml(const BlockingInfo& blockingInfo,
                                                                 qor::String& htmlResponse) {
    const qor::ResultCode answer = responseProvider_->ComposeNotificationHtml(blockingInfo, htmlResponse);
    if (qor::Failed(answer)) {
        qor::TraceFailedCall(Tracer(), "m_responseProvider->ComposeNotificationHtml(blockingInfo, htmlResponse)",
                             answer);
        return answer;
    }
    return Boundary([&] { AddDetection(blockingInfo, htmlResponse); });
}

void TopPageResponseDetector::AddDetection(const BlockingInfo& blockingInfo, qor::String& html) {
    constexpr uint32_t NoOptions = 0;
    const auto handler = qor::CreateSimpleObject<CupUrlHandler>(Locator(), eventSink_, blockingInfo);
    const auto registrar = qor::Fetch(*customUrls_, &custom_urls::ICustomUrlProcessor::GetRegistrar);
    const qor::String url =
        qor::Fetch(*normalizer_, &network_services::IUrlNormalizer::Normalize, blockingInfo.url, &NoOptions);

    auto registration = std::make_unique<ScopedCupUrlRegistration>(url, handler.get(), registrar, Tracer());
    InsertTopPageScript(html, registration->CupUrl());
    registrations_->Add(std::move(registration));
}

}  // namespace wd::parental_control
