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

/// The URL and then the body of one request, or the texts of one message.
class Session : public qor::ObjectBase<IKeyWordControlSession> {
public:
    /// Searches `url` at once, as a stream of its own: its records come first, and no word runs on from it into a text.
    Session(qor::IServiceLocator* locator, const TreesearchSessionFactory& searches, std::u16string_view url)
        : ObjectBase(locator), search_(searches.CreateSession()) {
        search_->Search(DecodeUrlEscapes(url));
        search_->EndStream();
    }

    qor::ResultCode SearchText(const qor::WString& text) override {
        return Boundary([&] {
            // Most texts have no entity, and are searched as they stand.
            const std::u16string_view given = text.view();
            const bool decodes = MayHaveEntities(given);
            const std::u16string decoded = decodes ? NormalizeText(given) : std::u16string();
            const qor::sync::LockGuard guard(lock_);
            search_->Search(decodes ? std::u16string_view(decoded) : given);
        });
    }

    qor::ResultCode GetFoundKeyWords(KeyWords* found) override { return GetLaterKeyWords(0, found); }

    qor::ResultCode GetLaterKeyWords(uint32_t known, KeyWords* found) override {
        return Boundary([&] {
            qor::Check(found);
            KeyWords later;
            const qor::sync::LockGuard guard(lock_);
            search_->GetFoundKeyWords(known, later);
            found->swap(later);
        });
    }

private:
    qor::sync::CriticalSection lock_;
    const std::unique_ptr<ITreesearchSession> search_;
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
