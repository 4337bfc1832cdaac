#pragma once

#include <map>

#include "api/module.h"
#include "facade_desktop/helpers/word_control/session.h"
#include "internal/helpers/url_normalizer/url_normalizer.h"
#include "qor/system/sync/snapshot.h"

namespace wd::helpers::word_control {

/// The control itself: a key-word service for each user.
template <class Control>
class SessionFactory : public qor::ObjectBase<typename Control::ISessionFactory, typename Control::IManager> {
public:
    using UserSettings = typename Control::UserSettings;
    using Settings = qor::Vector<UserSettings>;
    using Sink = qor::objptr_t<typename Control::IEventsSink>;

    SessionFactory(qor::IServiceLocator* locator, url_normalizer::UrlNormalizer normalizer, Sink sink)
        : SessionFactory::ObjectBase(locator), normalizer_(std::move(normalizer)), sink_(std::move(sink)) {}

    /// The body of a provider's one operation.
    static void Create(qor::IServiceLocator* locator, const url_normalizer::UrlNormalizer& normalizer,
                       const Settings* settings, const Sink& sink, typename Control::ISessionFactory** out) {
        qor::Check(settings && out);
        auto factory = qor::CreateInstance<SessionFactory>(locator, normalizer, sink);
        factory->ReplaceServices(*settings);
        *out = factory.detach();
    }

    qor::ResultCode CreateSession(const UserId* userId, const typename Control::Params* params,
                                  typename Control::ISession** out) override {
        return this->Boundary([&] {
            qor::Check(userId && params && out);
            const UserService userService = FindUserService(*userId);
            if (!userService) {
                *out = qor::CreateSimpleObject<typename Control::DummySession>().detach();
                return;
            }
            auto search = qor::Fetch(*userService, &service::IKeyWordControlSessionFactory::CreateSession,
                                     normalizer_.Normalize(params->url));
            *out = qor::CreateInstance<typename Control::Session>(this->Locator(), *userId, *params, std::move(search),
                                                                  sink_)
                       .detach();
        });
    }

    qor::ResultCode SetSettings(const Settings* settings) override {
        return this->Boundary([&] {
            qor::Check(settings);
            ReplaceServices(*settings);
        });
    }

private:
    using UserService = qor::objptr_t<service::IKeyWordControlSessionFactory>;

    /// Of two records for one user, the first counts.
    void ReplaceServices(const Settings& settings) {
        std::map<UserId, UserService> services;
        for (const UserSettings& user : settings) {
            QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress) << Control::ServiceCreation << TraceForm(user);
            services.emplace(user.userId, CreateUserService(user));
        }
        services_.Set(std::move(services));
    }

    UserService CreateUserService(const UserSettings& user) const {
        auto userService = qor::CreateInstanceByClassId<service::IKeyWordControlSessionFactory>(
            this->Locator(), class_id::KeyWordSessionFactory);
        const auto manager = qor::query_interface_cast<service::IKeyWordControlManager>(userService);
        qor::CheckResult(manager->SetSettings({user.canWritePersonalInfoToTraces, Control::CopyWords(user)}));
        return userService;
    }

    UserService FindUserService(const UserId& userId) const {
        const auto services = services_.Get();
        const auto found = services->find(userId);
        return found != services->end() ? found->second : nullptr;
    }

    static auto TraceForm(const UserSettings& user) {
        return [&user](qor::TraceStream& stream) {
            stream << "userId=" << user.userId
                   << "; canWritePersonalInfoToTraces=" << user.canWritePersonalInfoToTraces;
            if (user.canWritePersonalInfoToTraces) Control::TraceWords(stream, user);
        };
    }

    const url_normalizer::UrlNormalizer normalizer_;
    const Sink sink_;
    qor::sync::Snapshot<std::map<UserId, UserService>> services_;
};

}  // namespace wd::helpers::word_control
