#include "facade_desktop/personal_info_control/provider.h"

#include "api/personal_info_control.h"
#include "facade_desktop/helpers/word_control/session_factory.h"

namespace wd::personal_info_control {
namespace {

class PersonalInfoSession;

class DummySession : public qor::SimpleObjectBase<IPersonalInfoControlSession> {
public:
    qor::ResultCode CheckData(const qor::ByteRange*) override { return qor::result::Ok; }

    qor::ResultCode GetFoundWords(qor::Vector<qor::WString>* aliases) override {
        return qor::Boundary(nullptr, [&] {
            qor::Check(aliases);
            aliases->clear();
        });
    }
};

struct Control {
    using ISessionFactory = IPersonalInfoControlSessionFactory;
    using IManager = IPersonalInfoControlManager;
    using ISession = IPersonalInfoControlSession;
    using IEventsSink = IPersonalInfoControlEventsSink;
    using UserSettings = PersonalInfoUserSettings;
    using Params = PersonalInfoSessionParams;
    using Session = PersonalInfoSession;
    using DummySession = personal_info_control::DummySession;

    static constexpr auto ServiceCreation = "Create personal info control service for user: ";
    static constexpr auto ConversionFailure = "ConvertEx utf8 to ucs2 failed, extracting only ASCII chars";
    static constexpr auto SinkName = "wd::personal_info_control::EventsSink::OnKeyWordFound";

    static qor::Vector<PersonalInfoWord> CopyWords(const UserSettings& user) { return user.personalInfo; }

    static void TraceWords(qor::TraceStream& stream, const UserSettings& user) {
        stream << qor::AsList(user.personalInfo, [](const PersonalInfoWord& word) {
            return [&word](qor::TraceStream& item) { item << "keyWord=" << word.keyWord << "; alias=" << word.alias; };
        });
    }

    static PersonalInfoEventRecord MakeEventRecord(const PersonalInfoWord& word, const Params& params) {
        return {word.keyWord, word.alias, params.url, params.referer};
    }
};

class PersonalInfoSession : public helpers::word_control::Session<Control> {
public:
    using Session::Session;

    qor::ResultCode GetFoundWords(qor::Vector<qor::WString>* aliases) override {
        return Boundary([&] {
            qor::Check(aliases);
            aliases->clear();
            for (PersonalInfoWord& word : ReportedWords()) aliases->push_back(std::move(word.alias));
        });
    }
};

using PersonalInfoControlSessionFactory = helpers::word_control::SessionFactory<Control>;

class PersonalInfoControlProvider : public qor::ObjectBase<IPersonalInfoControlProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreatePersonalInfoControl(const PersonalInfoSettings* settings,
                                              const qor::objptr_t<IPersonalInfoControlEventsSink>& sink,
                                              IPersonalInfoControlSessionFactory** control) override {
        return Boundary(
            [&] { PersonalInfoControlSessionFactory::Create(Locator(), normalizer_, settings, sink, control); });
    }

private:
    const helpers::url_normalizer::UrlNormalizer normalizer_{Locator()};
};

}  // namespace

qor::ResultCode GetPersonalInfoControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<PersonalInfoControlProvider>(locator, out);
}

}  // namespace wd::personal_info_control
