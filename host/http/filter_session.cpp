/*
 * Gives one filter its turn at a request or a response. A session lends the filter views of the
 * connection, the headers and the controller, feeds it the body, releases it, and then has
 * `Steering` carry out what it asked for. Header changes reach the message at once, while body
 * edits and a substitute response are held back until the end. A failure on the way replaces all
 * such orders with a refusal.
 */
#include "host/http/filter_session.h"

#include <optional>

#include "qor/text/cast.h"

// Everything here lies on the stack for one filter's turn, which ends with the filter's release.

namespace host {
namespace {

using namespace wd::http;
using namespace wd::pipeline;
using qor::ResultCode;
using qor::result::Ok;

template <class Interface, class T>
ResultCode Give(T& object, Interface** out) {
    HandOut(object, out);
    return Ok;
}

// One object plays both the connection and its URL. It reads the exchange afresh on each call
// instead of keeping a copy.
class Connection : public Scoped<IConnection, IUrl> {
public:
    explicit Connection(const Exchange& exchange) : exchange_(exchange) {}

    ResultCode GetInfo(ConnectionInfo* info) override {
        info->processId = exchange_.processId;
        return Ok;
    }

    ResultCode GetText(qor::String* url) override {
        return qor::Boundary(nullptr, [&] { *url = exchange_.request.url; });
    }

    ResultCode GetWideText(qor::WString* url) override {
        return qor::Boundary(nullptr, [&] { *url = qor::text::NarrowToWide(exchange_.request.url); });
    }

private:
    const Exchange& exchange_;
};

// Works on the message itself, so a field set here is seen by the filters that run later, and it
// stays set even if this filter fails afterwards.
template <class IHeader, class Kind>
class Header : public Scoped<IHeader> {
public:
    explicit Header(Kind& message) : message_(message) {}

    ResultCode GetField(const char* name, qor::String* value) override {
        const std::string* field = message_.FindField(name);
        return field ? qor::Boundary(nullptr, [&] { *value = *field; }) : qor::result::NotFound;
    }

    ResultCode SetField(const char* name, const char* value) override {
        return qor::Boundary(nullptr, [&] { message_.SetField(name, value); });
    }

protected:
    Kind& message_;
};

struct RequestHeader : Header<IRequestMessageHeader, Request> {
    using Header::Header;

    ResultCode GetRequestLine(wd::helpers::SessionInformation* line) override {
        return qor::Boundary(nullptr, [&] {
            *line = {"HTTP/1.1", qor::String(message_.method), qor::String(message_.url)};
        });
    }
};

/// Takes a filter's orders about its message.
class Steering : public Scoped<ISessionController, IDataModifier> {
public:
    Steering(Exchange& exchange, Message& message) : exchange_(exchange), message_(message) {}

    // Turns false once the filter passes the message through or ends the session, and also after a
    // refusal.
    bool WantsData() const { return !done_; }

    /// Carries the orders out. They wait for the end of the turn, as the filter is reading the message until then.
    void Finish() {
        if (changedBody_) {
            // The length is corrected where the message states one, but not added to a message
            // without it.
            if (message_.FindField("Content-Length")) {
                message_.SetField("Content-Length", std::to_string(changedBody_->size()));
            }
            // The edited body becomes a single chunk, or none when empty. Erasing 0 to 5 of
            // "Hello" leaves no chunks and a Content-Length of "0".
            message_.chunks.assign(changedBody_->empty() ? 0 : 1, *changedBody_);
        }
        // For a blocked or refused session the substitute is an empty response with status 0, so
        // nothing of the server's response remains.
        if (exchange_.outcome != Exchange::Outcome::Delivered) exchange_.response = std::move(substitute_);
    }

    ResultCode Continue() override { return Ok; }

    ResultCode PassThrough() override {
        done_ = true;
        return Ok;
    }

    ResultCode Block(uint32_t*) override { return End(Exchange::Outcome::Blocked, {.status = 0}); }

    /// Ends the session on the host's own account, whatever the filter asked for before it failed.
    void Refuse() {
        // Without this, `Finish` would still write the edits of the failed filter into the
        // message.
        changedBody_.reset();
        substitute_ = {.status = 0};
        exchange_.outcome = Exchange::Outcome::Refused;
        done_ = true;
    }

    ResultCode ReplaceResponse(IResponseMessage* response, uint32_t*, uint32_t) override {
        // The response must come from `ResponseGenerator`, as `Contents` casts to its class
        // without a check.
        return End(Exchange::Outcome::Replaced, ResponseGenerator::Contents(*response));
    }

    ResultCode AnswerRequest(IResponseMessage* response) override {
        return End(Exchange::Outcome::Answered, ResponseGenerator::Contents(*response));
    }

    ResultCode Erase(uint32_t begin, uint32_t end) override { return Change(begin, end, {}); }
    ResultCode Insert(uint32_t at, const qor::ByteRange* bytes) override { return Change(at, at, bytes->text()); }
    ResultCode Replace(uint32_t begin, uint32_t end, const qor::ByteRange* bytes) override {
        return Change(begin, end, bytes->text());
    }

private:
    ResultCode End(Exchange::Outcome outcome, const Response& substitute) {
        return qor::Boundary(nullptr, [&] {
            // The copy can throw, so it comes first: the outcome then stays as it was. Being a
            // copy, it also does not depend on how long the filter keeps its response. A later
            // order overwrites an earlier one.
            substitute_ = substitute;
            exchange_.outcome = outcome;
            done_ = true;
        });
    }

    // Positions count in the whole body, across chunks and including those not yet fed, and as
    // earlier edits left it. The end is exclusive: erasing 1 to 3 of "abcdef" gives "adef", and
    // inserting "X" at 1 then gives "aXdef". An insertion at the very end appends.
    ResultCode Change(uint32_t begin, uint32_t end, std::string_view bytes) {
        return qor::Boundary(nullptr, [&] {
            if (!changedBody_) changedBody_ = message_.Body();
            // Checking the order first keeps `end - begin` below from wrapping round.
            if (begin > end || end > changedBody_->size()) return qor::result::InvalidArgument;
            changedBody_->replace(begin, end - begin, bytes);
            return Ok;
        });
    }

    Exchange& exchange_;
    Message& message_;
    bool done_ = false;
    // Unset means that no edit was asked for, which differs from an empty string, a body that was
    // erased.
    std::optional<std::string> changedBody_;
    Response substitute_;
};

template <class ISession>
class Session : public Scoped<ISession> {
public:
    // `message` is the exchange's request or its response, whichever is being filtered; the
    // request header is offered in both cases.
    Session(Exchange& exchange, Message& message)
        : message_(message), connection_(exchange), requestHeader_(exchange.request), steering_(exchange, message) {}

    void Run(IFilterFactory<ISession>& factory) {
        qor::objptr_t<IFilter> filter;
        // Success with a null filter counts as judged, and nothing is fed.
        const bool isJudged = qor::Succeeded(factory.CreateFilter(this, filter.put())) && (!filter || Feed(*filter));
        // The filter holds pointers into this session and may still use them while it is
        // destroyed, so it goes before the orders are settled.
        filter.reset();
        if (!isJudged) steering_.Refuse();
        steering_.Finish();
    }

    ResultCode GetConnection(IConnection** out) override { return Give(connection_, out); }
    ResultCode GetSessionController(ISessionController** out) override { return Give(steering_, out); }
    ResultCode GetRequestHeader(IRequestMessageHeader** out) override { return Give(requestHeader_, out); }
    ResultCode GetUrl(IUrl** out) override { return Give(connection_, out); }
    ResultCode GetDataModifier(IDataModifier** out) override { return Give(steering_, out); }

private:
    /// False when the filter failed.
    bool Feed(IFilter& filter) {
        for (const std::string& chunk : message_.chunks) {
            const auto bytes = qor::ByteRange::Of(chunk);
            // Asked before each chunk, so a filter that decided while it was being created gets no
            // data at all. An empty body goes straight to the end of data.
            if (!steering_.WantsData()) return true;
            if (qor::Failed(filter.OnData(&bytes))) return false;
        }
        return !steering_.WantsData() || qor::Succeeded(filter.OnEndOfData());
    }

    const Message& message_;
    Connection connection_;
    RequestHeader requestHeader_;
    Steering steering_;
};

class ResponseSession : public Session<IResponseFilterSession> {
public:
    explicit ResponseSession(Exchange& exchange) : Session(exchange, exchange.response), header_(exchange.response) {}

    ResultCode GetResponseHeader(IResponseMessageHeader** out) override { return Give(header_, out); }

private:
    Header<IResponseMessageHeader, Response> header_;
};

}  // namespace

void RunFilter(IRequestFilterFactory& factory, Exchange& exchange) {
    Session<IRequestFilterSession>(exchange, exchange.request).Run(factory);
}

void RunFilter(IResponseFilterFactory& factory, Exchange& exchange) {
    ResponseSession(exchange).Run(factory);
}

Decoding AsksDecoding(wd::ssl::IConnectionFilterFactory& factory, Exchange& exchange) {
    // Declared before the filter, so that it is destroyed after it.
    Connection connection(exchange);
    qor::objptr_t<wd::ssl::IConnectionFilter> filter;
    // Stands as the answer if the filter succeeds without writing one.
    auto decision = wd::ssl::Decision::DoNotDecode;
    // Unlike in `Session::Run`, a null filter counts as a failure here, not as having nothing to
    // say.
    if (qor::Failed(factory.CreateFilter(nullptr, filter.put())) || !filter ||
        qor::Failed(filter->NeedDecode(&connection, nullptr, &decision))) {
        return Decoding::Failed;
    }
    return decision == wd::ssl::Decision::Decode ? Decoding::Decode : Decoding::DoNotDecode;
}

}  // namespace host
