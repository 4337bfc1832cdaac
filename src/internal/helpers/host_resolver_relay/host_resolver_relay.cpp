#include "internal/helpers/host_resolver_relay/host_resolver_relay.h"

#include <chrono>

#include "platform/clock.h"
#include "qor/object.h"
#include "qor/system/datetime/datetime.h"
#include "qor/text/cast.h"

namespace wd::helpers::host_resolver {
namespace {

using qor::TraceLevel;
using Texts = qor::Vector<qor::String>;

constexpr const char* Class = "wd::helpers::host_resolver::HostResolverRelay::";
constexpr uint64_t NoOptions = 0;
constexpr std::chrono::seconds LongestUsualWait(5);

/// The words in which the traces speak of one direction of lookup.
struct Direction {
    const char* creation;
    const char* lookup;
    const char* resolver;
    const char* answers;
};

constexpr Direction Forward{"CreateCachedForwardResolver", "Lookup", "forward resolver", "IP addresses"};
constexpr Direction Reverse{"CreateCachedReverseLookuper", "ReverseLookup", "reverse lookuper", "domain names"};

auto Joined(const Texts& texts) {
    return [&texts](qor::TraceStream& stream) {
        const char* separator = "";
        for (const qor::String& text : texts) stream << std::exchange(separator, ", ") << text;
    };
}

class HostResolverRelay : public qor::ObjectBase<services::IHostResolver> {
public:
    using ObjectBase::ObjectBase;

    void Initialize(const ResolverConfiguration& configuration) {
        QOR_TRACE(Tracer(), TraceLevel::Progress) << Class << "Initialize acquiring dns cache..";
        const auto cache = qor::GetInterface<IDnsCache>(Locator());
        forwardResolver_ = CreateCached(Forward, configuration, *cache, &IDnsCache::CreateCachedForwardResolver);
        reverseLookuper_ = CreateCached(Reverse, configuration, *cache, &IDnsCache::CreateCachedReverseLookuper);
        QOR_TRACE(Tracer(), TraceLevel::Progress) << Class << "Initialize succeeded";
    }

    qor::ResultCode Lookup(const qor::String& host, Texts* addresses) override {
        return Relay(Forward, host, addresses,
                     [&] { return forwardResolver_->Resolve(qor::text::NarrowToWide(host), &NoOptions, addresses); });
    }

    qor::ResultCode ReverseLookup(const qor::String& address, Texts* names) override {
        return Relay(Reverse, address, names, [&] {
            qor::Vector<qor::WString> wideNames;
            const qor::ResultCode result = reverseLookuper_->Resolve(address, &NoOptions, &wideNames);
            for (const qor::WString& name : wideNames) names->push_back(qor::text::WideToNarrow(name));
            return result;
        });
    }

private:
    template <class Resolver>
    qor::objptr_t<Resolver> CreateCached(const Direction& direction, const ResolverConfiguration& configuration,
                                         IDnsCache& cache, qor::ResultCode (IDnsCache::*wrap)(Resolver*, Resolver**)) {
        const auto announce = [&](const char* step) {
            QOR_TRACE(Tracer(), TraceLevel::Progress)
                << Class << direction.creation << step << direction.resolver << "..";
        };
        announce(" creating ");
        const auto resolver = qor::CreateInstanceByClassId<Resolver>(Locator(), Resolver::classId);

        announce(" configuring ");
        const auto configurable = qor::query_interface_cast<IResolverConfiguration>(resolver);
        qor::Check(configurable);
        qor::CheckResult(configurable->Configure(&configuration));

        announce(" creating cached ");
        return qor::Fetch(cache, wrap, resolver.get());
    }

    /// `resolve` fills `answers`.
    template <class Resolve>
    qor::ResultCode Relay(const Direction& direction, const qor::String& question, Texts* answers, Resolve resolve) {
        return Boundary([&] {
            qor::Check(!question.empty() && answers);
            QOR_TRACE(Tracer(), TraceLevel::Progress)
                << Class << direction.lookup << " resolving '" << question << "'..";
            answers->clear();

            const uint64_t start = platform::SystemTime();
            const qor::ResultCode result = resolve();
            WarnOfLongWait(direction, start);

            if (qor::Failed(result)) answers->clear();
            return Report(direction, question, *answers, result);
        });
    }

    void WarnOfLongWait(const Direction& direction, uint64_t start) const {
        const qor::datetime::Duration elapsed(static_cast<int64_t>(platform::SystemTime() - start));
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
        if (waited <= LongestUsualWait) return;
        QOR_TRACE(Tracer(), TraceLevel::Warning) << Class << direction.lookup << " We have waited for "
                                                 << waited.count() << " seconds! Something is wrong with DNS?";
    }

    qor::ResultCode Report(const Direction& direction, const qor::String& question, const Texts& answers,
                           qor::ResultCode result) const {
        if (result == qor::result::NotFound) {
            QOR_TRACE(Tracer(), TraceLevel::Progress) << Class << direction.lookup << " found 0 " << direction.answers;
        } else if (qor::Failed(result)) {
            QOR_TRACE(Tracer(), TraceLevel::Error)
                << "Can't resolve '" << question << "' due to " << direction.resolver << " fail!";
            return result;
        } else {
            QOR_TRACE(Tracer(), TraceLevel::Progress) << Class << direction.lookup << " found " << answers.size() << " "
                                                      << direction.answers << ": " << Joined(answers);
        }
        return qor::result::Ok;
    }

    // Fixed once `Initialize` has returned.
    qor::objptr_t<IForwardResolver> forwardResolver_;
    qor::objptr_t<IReverseLookuper> reverseLookuper_;
};

}  // namespace

qor::objptr_t<services::IHostResolver> CreateHostResolverRelay(qor::IServiceLocator* locator,
                                                               const ResolverConfiguration& configuration) {
    qor::Check(locator);
    auto relay = qor::CreateInstance<HostResolverRelay>(locator);
    relay->Initialize(configuration);
    return relay;
}

}  // namespace wd::helpers::host_resolver
