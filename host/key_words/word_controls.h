#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "api/key_word_control.h"
#include "api/personal_info_control.h"
#include "host/core/host.h"
#include "host/desktop/users.h"
#include "host/http/block_pages.h"

namespace host {

std::string DescribeEvent(const wd::key_word_control::KeyWordEventRecord& record);
std::string DescribeEvent(const wd::personal_info_control::PersonalInfoEventRecord& record);

/// Tells the transcript of what one of the two controls finds.
template <class Interface, class Record>
class FoundWordSink : public Service<Interface> {
public:
    explicit FoundWordSink(Host& host) : transcript_(host.transcript), users_(host.Get<Users>()) {}

    qor::ResultCode OnKeyWordFound(const wd::UserId* userId, const Record* record) override {
        return this->Serve([&] { transcript_.Add(users_.NameOf(*userId), DescribeEvent(*record)); });
    }

private:
    Transcript& transcript_;
    const Users& users_;
};

/// Drives key-word control and personal-data control from the task's settings. Each is in the pipeline while it is
/// switched on for somebody.
class WordControls : public Feature {
public:
    explicit WordControls(Host& host);

    void OnStart(const wd::parental_control::TaskSettings& settings) override;
    void OnSettings(const wd::parental_control::TaskSettings& settings) override;
    void OnStop() override;
    void ReleaseModuleObjects() override { OnStop(); }

    FoundWordSink<wd::key_word_control::IKeyWordControlEventsSink, wd::key_word_control::KeyWordEventRecord>
        keyWordSink;
    FoundWordSink<wd::personal_info_control::IPersonalInfoControlEventsSink,
                  wd::personal_info_control::PersonalInfoEventRecord>
        personalInfoSink;
    BlockPages<wd::personal_info_control::IResponseProviderLocator> pages;

private:
    template <class Manager>
    struct Running {
        qor::objptr_t<Manager> manager;
        wd::pipeline::ScopedFilterRegistrator registration;
    };

    template <class FilterFactoryProvider, class Manager, class Settings, class Create>
    void Apply(Running<Manager>& running, const Settings& settings, qor::ClassId filtersClass, Create create);

    Host& host_;
    bool started_ = false;
    Running<wd::key_word_control::IKeyWordControlManager> keyWords_;
    Running<wd::personal_info_control::IPersonalInfoControlManager> personalInfo_;
};

}  // namespace host
