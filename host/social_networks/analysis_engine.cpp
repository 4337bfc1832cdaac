#include "host/social_networks/analysis_engine.h"

#include <string>
#include <unordered_map>

#include "qor/text/cast.h"

namespace host {
namespace {

using namespace wd::sna_engine;
using qor::ResultCode;
using qor::WString;

/// One line, which the setters change in place.
class Event : public Scoped<IEventProperties> {
public:
    explicit Event(std::string& line) : line_(line) { IndexValues(); }

    ResultCode GetNetwork(WString* out) override { return Get("network", out); }
    ResultCode GetPageKind(WString* out) override { return Get("page", out); }
    ResultCode GetCurrentUserId(WString* out) override { return Get("me", out); }
    ResultCode GetMessageChainId(WString* out) override { return Get("chain", out); }
    ResultCode GetSubject(WString* out) override { return Get("subject", out); }
    ResultCode SetSubject(const WString& text) override { return Set("subject", text); }
    ResultCode GetBody(WString* out) override { return Get("body", out); }
    ResultCode SetBody(const WString& text) override { return Set("body", text); }

    ResultCode GetDirection(Direction* out) override {
        WString direction;
        const ResultCode answer = Get("direction", &direction);
        *out = direction == u"in" ? Direction::Incoming : direction == u"out" ? Direction::Outgoing : Direction{};
        return answer;
    }

    ResultCode GetSenderId(WString* out) override { return Get("from", out); }
    ResultCode GetSenderProfileUrl(WString* out) override { return Get("from.url", out); }
    ResultCode GetSenderNickname(WString* out) override { return Get("from.nickname", out); }
    ResultCode GetSenderFullName(WString* out) override { return Get("from.name", out); }
    ResultCode GetSenderEmail(WString* out) override { return Get("from.email", out); }

    ResultCode GetRecipientId(uint32_t i, WString* out) override { return Get(To(i), out); }
    ResultCode GetRecipientProfileUrl(uint32_t i, WString* out) override { return Get(To(i) + ".url", out); }
    ResultCode GetRecipientNickname(uint32_t i, WString* out) override { return Get(To(i) + ".nickname", out); }
    ResultCode GetRecipientFullName(uint32_t i, WString* out) override { return Get(To(i) + ".name", out); }
    ResultCode GetRecipientEmail(uint32_t i, WString* out) override { return Get(To(i) + ".email", out); }

    ResultCode GetProfileOwnerId(WString* out) override { return Get("owner", out); }
    ResultCode GetProfileOwnerProfileUrl(WString* out) override { return Get("owner.url", out); }
    ResultCode GetProfileOwnerNickname(WString* out) override { return Get("owner.nickname", out); }

private:
    static std::string To(uint32_t index) { return "to" + std::to_string(index); }

    /// Where the value of each property stands: in "|name=value", up to the next "|" or the end of the line. The
    /// first of a name counts. A message to thousands of recipients is read in one pass, not in one for each of them.
    void IndexValues() {
        values_.clear();
        for (size_t bar = line_.find('|'); bar != line_.npos;) {
            const size_t end = std::min(line_.find_first_of("|\n", bar + 1), line_.size());
            const std::string_view field = std::string_view(line_).substr(bar + 1, end - bar - 1);
            if (const size_t equals = field.find('='); equals != field.npos) {
                values_.try_emplace(std::string(field.substr(0, equals)), bar + 2 + equals, field.size() - equals - 1);
            }
            bar = end < line_.size() && line_[end] == '|' ? end : line_.npos;
        }
    }

    /// Calls `use` with the position and the length of the property's value.
    template <class Use>
    ResultCode WithValue(const std::string& name, Use use) const {
        return qor::Boundary(nullptr, [&] {
            const auto found = values_.find(name);
            if (found == values_.end()) return qor::result::PropertyNotFound;
            use(found->second.first, found->second.second);
            return qor::result::Ok;
        });
    }

    ResultCode Get(const std::string& name, WString* out) const {
        return WithValue(name, [&](size_t at, size_t size) { *out = qor::text::NarrowToWide(line_.substr(at, size)); });
    }

    ResultCode Set(const std::string& name, const WString& text) {
        return WithValue(name, [&](size_t at, size_t size) {
            line_.replace(at, size, qor::text::WideToStdString(text));
            IndexValues();
        });
    }

    std::string& line_;
    std::unordered_map<std::string, std::pair<size_t, size_t>> values_;  ///< By name: position and length.
};

class Analysis : public qor::SimpleObjectBase<IAnalysisContext, IAnalysisSession> {
public:
    explicit Analysis(std::string_view contentType) : isNeeded_(contentType == AnalysisEngine::ContentType) {}

    ResultCode GetSession(IAnalysisSession** session) override {
        HandOut(*this, session);
        return qor::result::Ok;
    }

    ResultCode SetAnalysisEvents(IAnalysisEvents* events) override {
        events_ = events;
        return qor::result::Ok;
    }

    ResultCode SetDataSink(IDataSink* sink) override {
        sink_ = sink;
        return qor::result::Ok;
    }

    ResultCode IsAnalysisNeeded(bool* needed) override {
        *needed = isNeeded_;
        return qor::result::Ok;
    }

    ResultCode ProcessData(const qor::ByteRange* data, bool* continueAnalysis) override {
        const bool isMarkup = !hasBegun_ && data->text().starts_with('<');
        hasBegun_ = hasBegun_ || !data->empty();
        *continueAnalysis = !isMarkup;
        if (isMarkup) return sink_->OnData(data);
        return qor::Boundary(nullptr, [&] {
            for (const char character : data->text()) {
                line_ += character;
                if (character == '\n') EndLine();
            }
        });
    }

    ResultCode ProcessEndOfData() override {
        return qor::Boundary(nullptr, [&] { EndLine(); });
    }

private:
    /// A line whose analysis fails fails the whole analysis: going on with it as it is would let through what the
    /// module could not judge.
    void EndLine() {
        Event event(line_);
        if (line_.starts_with("list|")) qor::CheckResult(events_->OnListView(&event));
        if (line_.starts_with("view|")) qor::CheckResult(events_->OnMessageView(&event));
        if (line_.starts_with("post|")) qor::CheckResult(events_->OnMessagePost(&event));

        const auto bytes = qor::ByteRange::Of(line_);
        qor::CheckResult(sink_->OnData(&bytes));
        line_.clear();
    }

    const bool isNeeded_;
    qor::objptr_t<IAnalysisEvents> events_;
    qor::objptr_t<IDataSink> sink_;
    bool hasBegun_ = false;
    std::string line_;
};

}  // namespace

ResultCode AnalysisEngine::CreateRequestAnalysis(const wd::social_network_control::HttpRequestDescription& request,
                                                 IAnalysisContext** context) {
    return Serve([&] { *context = Make<Analysis>(request.contentType).detach(); });
}

ResultCode AnalysisEngine::CreateResponseAnalysis(const wd::social_network_control::HttpResponseDescription& response,
                                                  IAnalysisContext** context) {
    return Serve([&] { *context = Make<Analysis>(response.contentType).detach(); });
}

}  // namespace host
