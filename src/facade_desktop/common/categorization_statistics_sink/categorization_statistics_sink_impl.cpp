#include "facade_desktop/common/categorization_statistics_sink/categorization_statistics_sink_impl.h"

#include <vector>

#include "internal/helpers/text/conversions.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::categorization::categorization_statistics_sink {
namespace {

using qor::TraceLevel;
using namespace web_content_categorizer_facade;
using Record = webnetstat::WebNetStatUrlFltStat;

constexpr const char* Class = "wd::categorization::categorization_statistics_sink::CategorizationStatisticsSink::";
constexpr uint32_t ComponentId = 1;
constexpr uint32_t CategorizationTypeId = 3;
constexpr uint32_t NoFlags = 0;

enum class RecordReason : uint8_t { Unknown = 0, Known = 4, Heuristic = 5 };

class CategorizationStatisticsSink
    : public qor::ObjectBase<ICategorizationEvents2, IStatisticsPublisher, IWebSiteControlEvents> {
public:
    CategorizationStatisticsSink(qor::IServiceLocator* locator, IStatisticsSender* sender)
        : ObjectBase(locator), sender_(sender) {}

    qor::ResultCode OnWebSiteControlEvent(const WebSiteControlEventData& data) override {
        return Boundary([&] {
            const qor::sync::LockGuard guard(eventDataLock_);
            eventData_ = data;
        });
    }

    qor::ResultCode VerdictProvided(const CategorizationVerdictEvent& event) override {
        return Boundary([&] {
            QOR_TRACE(Tracer(), TraceLevel::Enumeration) << Class << "VerdictProvided url = " << event.url;
            if (!event.whiteListMarker.empty()) {
                QOR_TRACE(Tracer(), TraceLevel::Enumeration)
                    << Class << "VerdictProvided Whitelisted verdicts should not be sent, return";
                return;
            }
            QOR_TRACE(Tracer(), TraceLevel::Progress) << Class << "VerdictProvided Preparing statistics data..";
            Enqueue(MakeRecord(event));
            QOR_TRACE(Tracer(), TraceLevel::Enumeration) << Class << "VerdictProvided Succeeded";
        });
    }

    qor::ResultCode PublishStatistics() override {
        return Boundary([&] {
            const qor::sync::LockGuard guard(queueLock_);
            const size_t count = queue_.size();
            QOR_TRACE(Tracer(), TraceLevel::Enumeration)
                << Class << "PublishStatistics Sending statistics, item count = " << count;
            SendQueue();
            if (!queue_.empty()) {
                QOR_TRACE(Tracer(), TraceLevel::Error)
                    << Class << "PublishStatistics not all items were published: " << count - queue_.size() << " of "
                    << count << " sent";
                return qor::result::False;
            }
            QOR_TRACE(Tracer(), TraceLevel::Enumeration) << Class << "PublishStatistics all items were published";
            return qor::result::Ok;
        });
    }

private:
    Record MakeRecord(const CategorizationVerdictEvent& event) {
        Record record;
        record.componentId = ComponentId;
        record.typeId = CategorizationTypeId;
        record.url = helpers::ConvertUcs2ToUtf8(event.url);
        record.reason = static_cast<uint8_t>(ConvertVerdictReason(event.categories));
        for (const CategorizationEntry& entry : event.categories) record.categories.push_back(entry.id);

        const qor::sync::LockGuard guard(eventDataLock_);
        record.hostIp = eventData_.hostIp;
        record.referer = eventData_.referer;
        return record;
    }

    RecordReason ConvertVerdictReason(const CategorizationEntries& categories) const {
        bool anyHeuristic = false;
        bool anyWithoutReason = false;
        for (const CategorizationEntry& entry : categories) {
            anyHeuristic |= entry.reason == CategorizationEntry::Heuristic;
            if (entry.reason != CategorizationEntry::NoReason) continue;
            anyWithoutReason = true;
            QOR_TRACE(Tracer(), TraceLevel::Error)
                << Class << "ConvertVerdictReason category = " << entry.id << ", reason = NoReason";
        }
        if (anyWithoutReason) return RecordReason::Unknown;
        return anyHeuristic ? RecordReason::Heuristic : RecordReason::Known;
    }

    void Enqueue(Record record) {
        const qor::sync::LockGuard guard(queueLock_);
        queue_.push_back(std::move(record));
    }

    /// Leaves only the records that were refused.
    void SendQueue() {
        std::vector<Record> unsent;
        for (size_t index = 0; index < queue_.size(); ++index) {
            qor::SerObjHolder holder;
            holder.Reset(&queue_[index], &Record::descriptor, Allocator());
            const qor::ResultCode result = sender_->Send(&holder, NoFlags);
            if (qor::Succeeded(result)) continue;
            QOR_TRACE(Tracer(), TraceLevel::Error)
                << Class << "PublishStatistics Failed to send item with index = " << index << ", result = " << result;
            unsent.push_back(queue_[index]);
        }
        queue_ = std::move(unsent);
    }

    const qor::objptr_t<IStatisticsSender> sender_;

    qor::sync::CriticalSection eventDataLock_;
    WebSiteControlEventData eventData_;

    qor::sync::CriticalSection queueLock_;
    std::vector<Record> queue_;
};

}  // namespace

qor::ResultCode CreateCategorizationStatisticsSink(qor::IServiceLocator* locator, IStatisticsSender* sender,
                                                   ICategorizationEvents2** out) noexcept {
    try {
        qor::Check(locator);
        qor::Check(sender);
        qor::Check(out && !*out);
        *out = qor::CreateInstance<CategorizationStatisticsSink>(locator, sender).detach();
        return qor::result::Ok;
    } catch (...) {
        const auto tracer = qor::TryGetInterface<qor::ITracer>(locator);
        return tracer ? qor::TraceCurrentExceptionToResult(tracer.get()) : qor::result::UnspecifiedError;
    }
}

}  // namespace wd::categorization::categorization_statistics_sink
