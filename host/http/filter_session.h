#pragma once

#include "host/http/message.h"

namespace host {

/// One request and what became of it.
struct Exchange {
    enum class Outcome {
        Delivered,  ///< The server's response arrived.
        Answered,   ///< A filter answered; the server was not asked.
        Replaced,   ///< A filter put its own response in the place of the server's.
        Blocked,    ///< A filter ended the session.
        Refused,    ///< The host ended the session, as a filter that it has could not judge it.
    };

    uint32_t processId = 0;
    Request request;    ///< As the filters left it.
    Response response;  ///< As the program got it.
    Outcome outcome = Outcome::Delivered;
    bool wasFiltered = true;  ///< False for an encrypted connection that nobody had decoded.
};

/// Gives a new filter from `factory` its turn: the request's body or the response's, chunk by chunk, then its end.
/// A factory that declines the message (null and a success) has nothing to judge there, and the message goes on. One
/// that fails, or a filter that fails, leaves the message unjudged: the host refuses it, as delivering it would let
/// through whatever the filter was there to stop.
void RunFilter(wd::pipeline::IRequestFilterFactory& factory, Exchange& exchange);
void RunFilter(wd::pipeline::IResponseFilterFactory& factory, Exchange& exchange);

/// What a connection filter from `factory` says of the exchange's connection. `Failed` when it could not be made or
/// could not answer.
enum class Decoding { Decode, DoNotDecode, Failed };
Decoding AsksDecoding(wd::ssl::IConnectionFilterFactory& factory, Exchange& exchange);

}  // namespace host
