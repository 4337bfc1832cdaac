#include "facade_desktop/key_word_control/provider.h"

#include "api/key_word_control.h"
#include "facade_desktop/helpers/word_control/session_factory.h"

namespace wd::key_word_control {
namespace {

using services::key_word_control::KeyWordInfo;
using services::key_word_control::KeyWords;

struct Control;
using KeyWordSession = helpers::word_control::Session<Control>;

class DummyKeyWordSession : public qor::SimpleObjectBase<IKeyWordControlSession> {
public:
    qor::ResultCode CheckData(const qor::ByteRange*) override { return qor::result::Ok; }
};

struct Control {
    using ISessionFactory = IKeyWordControlSessionFactory;
    using IManager = IKeyWordControlManager;
    using ISession = IKeyWordControlSession;
    using IEventsSink = IKeyWordControlEventsSink;
    using UserSettings = KeyWordUserSettings;
    using Params = KeyWordSessionParams;
    using Session = KeyWordSession;
    using DummySession = DummyKeyWordSession;

    static constexpr auto ServiceCreation = "Create key word control service for user: ";
    static constexpr auto ConversionFailure = "ConvertEx utf8 to ucs2 failed, using unchanged data";
    static constexpr auto SinkName = "wd::key_word_control::EventsSink::OnKeyWordFound";

    static KeyWords CopyWords(const UserSettings& user) {
        KeyWords words;
        for (const qor::WString& word : user.keyWords) words.push_back({.keyWord = word});
        return words;
    }

    static void TraceWords(qor::TraceStream& stream, const UserSettings& user) { stream << qor::AsList(user.keyWords); }

    static KeyWordEventRecord MakeEventRecord(const KeyWordInfo& word, const Params& params) {
        return {word.keyWord, params.url, params.referer};
    }
};

using KeyWordControlSessionFactory = helpers::word_control::SessionFactory<Control>;

class KeyWordControlProvider : public qor::ObjectBase<IKeyWordControlProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateKeyWordControl(const KeyWordSettings* settings,
                                         const qor::objptr_t<IKeyWordControlEventsSink>& sink,
                                         IKeyWordControlSessionFactory** control) override {
        return Boundary([&] { KeyWordControlSessionFactory::Create(Locator(), normalizer_, settings, sink, control); });
    }

private:
    const helpers::url_normalizer::UrlNormalizer normalizer_{Locator()};
};

}  // namespace

qor::ResultCode GetKeyWordControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<KeyWordControlProvider>(locator, out);
}

}  // namespace wd::key_word_control
