#pragma once

#include "api/key_word_service.h"
#include "api/users.h"
#include "facade_desktop/helpers/word_control/body_decoder.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "qor/types/byte_range.h"

// Key-word control and personal-data control are twins, and this folder is what they share. Its templates take a
// `Control`, which names the interfaces, records and texts of one of the two.

namespace wd::helpers::word_control {

namespace service = services::key_word_control;

/// Has one request searched, and tells the product of each word that is found.
template <class Control>
class Session : public qor::ObjectBase<typename Control::ISession> {
public:
    using Params = typename Control::Params;

    /// `search` has already searched the URL; what it found there is reported now.
    Session(qor::IServiceLocator* locator, UserId userId, Params params,
            qor::objptr_t<service::IKeyWordControlSession> search, qor::objptr_t<typename Control::IEventsSink> sink)
        : Session::ObjectBase(locator),
          userId_(std::move(userId)),
          params_(std::move(params)),
          sink_(std::move(sink)),
          search_(std::move(search)) {
        ReportFoundWords();
    }

    qor::ResultCode CheckData(const qor::ByteRange* chunk) override {
        return this->Boundary([&] {
            qor::Check(chunk);
            const qor::sync::LockGuard guard(lock_);
            const auto [text, isAsciiOnly] = decoder_.Decode(chunk->text());
            if (isAsciiOnly) QOR_TRACE(this->Tracer(), qor::TraceLevel::Warning) << Control::ConversionFailure;
            qor::CheckResult(search_->SearchText(text));
            ReportFoundWords();
        });
    }

protected:
    service::KeyWords ReportedWords() const {
        const qor::sync::LockGuard guard(lock_);
        service::KeyWords found = qor::Fetch(*search_, &service::IKeyWordControlSession::GetFoundKeyWords);
        qor::Check(reported_ <= found.size(), u"the search has lost words that it reported");
        found.resize(reported_);
        return found;
    }

private:
    void ReportFoundWords() {
        for (const auto& word : qor::Fetch(*search_, &service::IKeyWordControlSession::GetLaterKeyWords, reported_)) {
            if (sink_) Report(Control::MakeEventRecord(word, params_));
            ++reported_;
        }
    }

    template <class Record>
    void Report(const Record& record) const {
        const qor::ResultCode result = sink_->OnKeyWordFound(&userId_, &record);
        if (qor::Succeeded(result)) return;
        QOR_TRACE(this->Tracer(), qor::TraceLevel::Error) << Control::SinkName << "OnKeyWordFound() failed: " << result;
    }

    const UserId userId_;
    const Params params_;
    const qor::objptr_t<typename Control::IEventsSink> sink_;

    mutable qor::sync::CriticalSection lock_;
    const qor::objptr_t<service::IKeyWordControlSession> search_;
    BodyDecoder decoder_;
    uint32_t reported_ = 0;
};

}  // namespace wd::helpers::word_control
