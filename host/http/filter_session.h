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
    };

    uint32_t processId = 0;
    Request request;    ///< As the filters left it.
    Response response;  ///< As the program got it.
    Outcome outcome = Outcome::Delivered;
    bool wasFiltered = true;  ///< False for an encrypted connection that nobody had decoded.
};

/// Gives a new filter from `factory` its turn: the request's body or the response's, chunk by chunk, then its end.
/// A filter that cannot be made, or that fails, is dropped and the message goes on.
void RunFilter(wd::pipeline::IRequestFilterFactory& factory, Exchange& exchange);
void RunFilter(wd::pipeline::IResponseFilterFactory& factory, Exchange& exchange);

/// Asks a new connection filter from `factory` about the exchange's connection.
bool WantsDecoding(wd::ssl::IConnectionFilterFactory& factory, Exchange& exchange);

}  // namespace host
