#include "services/key_word_control/session_factory.h"

#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "qor/system/sync/snapshot.h"
#include "services/key_word_control/decoding.h"
#include "services/key_word_control/treesearch/treesearch_session.h"

namespace wd::services::key_word_control {
namespace {

auto Dump(const KeyWords& keyWords) {
    return [&](qor::TraceStream& stream) {
        stream << "{ "
               << " key words count:" << keyWords.size();
        for (const auto& [keyWord, alias] : keyWords) {
            stream << '\n' << (alias.empty() ? u"<empty_alias>" : alias.view()) << ':' << keyWord;
        }
        stream << " }";
    };
}

KeyWords SearchUrl(const TreesearchSessionFactory& searches, std::u16string_view url) {
    const auto search = searches.CreateSession();
    search->Search(DecodeUrlEscapes(url));
    KeyWords found;
    search->GetFoundKeyWords(0, found);
    return found;
}

class Session : public qor::ObjectBase<IKeyWordControlSession> {
public:
    Session(qor::IServiceLocator* locator, const TreesearchSessionFactory& searches, std::u16string_view url)
        : ObjectBase(locator), urlKeyWords_(SearchUrl(searches, url)), body_(searches.CreateSession()) {}

    qor::ResultCode SearchText(const qor::WString& text) override {
        return Boundary([&] {
            const std::u16string decoded = NormalizeText(text);
            const qor::sync::LockGuard guard(lock_);
            body_->Search(decoded);
        });
    }

    qor::ResultCode GetFoundKeyWords(KeyWords* found) override { return GetLaterKeyWords(0, found); }

    qor::ResultCode GetLaterKeyWords(uint32_t known, KeyWords* found) override {
        return Boundary([&] {
            qor::Check(found);
            const size_t knownInUrl = std::min<size_t>(known, urlKeyWords_.size());
            KeyWords later(urlKeyWords_.begin() + knownInUrl, urlKeyWords_.end());
            const qor::sync::LockGuard guard(lock_);
            body_->GetFoundKeyWords(known - knownInUrl, later);
            found->swap(later);
        });
    }

private:
    const KeyWords urlKeyWords_;

    qor::sync::CriticalSection lock_;
    const std::unique_ptr<ITreesearchSession> body_;
};

class SessionFactory : public qor::ObjectBase<IKeyWordControlSessionFactory, IKeyWordControlManager> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateSession(const qor::WString& url, IKeyWordControlSession** session) override {
        return Boundary([&] {
            qor::Check(session);
            *session = qor::CreateInstance<Session>(Locator(), *searches_.Get(), url).detach();
        });
    }

    qor::ResultCode SetSettings(const KeyWordControlSettings& settings) override {
        return Boundary([&] {
            TraceSettings(settings);
            searches_.Set({std::make_shared<const TreesearchTree>(settings.keyWords), Tracer()});
        });
    }

private:
    void TraceSettings(const KeyWordControlSettings& settings) const {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << " Key word control set settings";
        if (settings.canWritePersonalInfoToTraces) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << " New settings:" << Dump(settings.keyWords);
        } else {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
                << " New settings - words count:" << settings.keyWords.size();
        }
    }

    qor::sync::Snapshot<TreesearchSessionFactory> searches_;
};

}  // namespace

qor::ResultCode GetSessionFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SessionFactory>(locator, out);
}

}  // namespace wd::services::key_word_control
