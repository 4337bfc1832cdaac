/*
 * Stands in for the browser's blockers: nothing is hidden, a line in the transcript tells what
 * would have been. A factory is bound to one user and one kind of thing, each session it creates
 * adds a URL, and blocking the session writes all three down and calls back. The two public
 * methods differ only in the factory interface and in the kind they pass.
 */
#include "host/web_sites/content_blocker.h"

namespace host {
namespace {

using namespace wd::content_blocker;

/// One user's blocker of one kind of thing.
struct Blocker {
    Transcript& transcript;
    std::string user;
    const char* kind;
};

// Copies the blocker and the URL, so a session needs neither its factory nor the caller's string
// later. The transcript stays a reference and has to outlive it.
class Session : public qor::SimpleObjectBase<IContentBlockerSession> {
public:
    Session(const Blocker& blocker, std::string_view url) : blocker_(blocker), url_(url) {}

    // The transcript line is written first, and the callback runs before this returns.
    qor::ResultCode Block(IBlockStatusCallback* callback) override {
        constexpr uint32_t Hidden = 0;
        return qor::Boundary(nullptr, [&] {
            blocker_.transcript.Add(blocker_.user, std::string(blocker_.kind) + " hidden in the browser: " + url_);
            callback->OnBlockResult(Hidden);
        });
    }

private:
    const Blocker blocker_;
    const std::string url_;
};

template <class IFactory>
class Factory : public qor::SimpleObjectBase<IFactory> {
public:
    explicit Factory(Blocker blocker) : blocker_(std::move(blocker)) {}

    qor::ResultCode CreateSession(const qor::String& url, const uint32_t&, IContentBlockerSession** session) override {
        return qor::Boundary(nullptr, [&] { *session = Make<Session>(blocker_, url.view()).detach(); });
    }

private:
    const Blocker blocker_;
};

template <class IFactory>
void HandOutFactory(Blocker blocker, IFactory** factory) {
    *factory = Make<Factory<IFactory>>(std::move(blocker)).detach();
}

}  // namespace

ContentBlocker::ContentBlocker(Host& host) : transcript_(host.transcript), users_(host.Get<Users>()) {
    host.locator.Provide<ISessionFactoriesProvider>(*this);
}

// The user's name is looked up here, once, and goes into all sessions of the factory.
qor::ResultCode ContentBlocker::GetContentBlockerFactory(const wd::PrincipalId* user,
                                                         IContentBlockerSessionFactory** factory) {
    return Serve([&] { HandOutFactory({transcript_, users_.NameOf(*user), "page"}, factory); });
}

qor::ResultCode ContentBlocker::GetImageBlockerFactory(const wd::PrincipalId* user,
                                                       IImageBlockerSessionFactory** factory) {
    return Serve([&] { HandOutFactory({transcript_, users_.NameOf(*user), "image"}, factory); });
}

}  // namespace host
