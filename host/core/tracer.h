#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/core/service.h"

namespace host {

/// Keeps the module's traces, up to a level. It starts switched off.
class Tracer : public Service<qor::ITracer> {
public:
    struct Record {
        qor::TraceLevel level;
        std::string text;
    };

    qor::ResultCode ReserveRecord(qor::TraceLevel level, char** buffer, uint32_t size) override;
    void CommitRecord(char* buffer, uint32_t length) override;

    void SetLevel(qor::TraceLevel level) { level_ = level; }

    /// Hands the records to `receiver` instead of keeping them. Before other threads run.
    void Divert(std::function<void(const Record&)> receiver) { receiver_ = std::move(receiver); }

    /// The records since the last call.
    std::vector<Record> Take();

    /// The texts of the records of exactly that level.
    std::vector<std::string> Texts(qor::TraceLevel level) const;
    bool Mentions(std::string_view text) const;

private:
    std::atomic<qor::TraceLevel> level_{};
    std::function<void(const Record&)> receiver_;

    mutable std::mutex lock_;
    std::vector<Record> records_;
};

}  // namespace host
