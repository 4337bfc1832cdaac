#pragma once

#include "api/http/block_page.h"
#include "api/http/pipeline.h"
#include "api/key_word_info.h"
#include "api/users.h"

// Personal-data control keeps a user from sending an address, a telephone number and the like. The product creates it
// (`class_id::PersonalInfoControlProvider`) and puts its filters into the pipeline
// (`class_id::PersonalInfoFilterFactoryProvider`). Its interfaces behave as their twins in api/key_word_control.h do.

namespace wd::personal_info_control {

using PersonalInfoWord = services::key_word_control::KeyWordInfo;

struct PersonalInfoUserSettings {
    UserId userId;
    bool canWritePersonalInfoToTraces = false;
    qor::Vector<PersonalInfoWord> personalInfo;
};

using PersonalInfoSettings = qor::Vector<PersonalInfoUserSettings>;

struct PersonalInfoSessionParams {
    qor::String url;
    qor::String referer;
    qor::String charset;
};

struct PersonalInfoEventRecord {
    qor::WString keyWord;
    qor::WString alias;
    qor::String url;
    qor::String referer;
};

/// The product's.
struct IPersonalInfoControlEventsSink : qor::IObject {
    virtual qor::ResultCode OnKeyWordFound(const UserId* userId, const PersonalInfoEventRecord* record) = 0;
};

struct IPersonalInfoControlSession : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x46257dd4;

    virtual qor::ResultCode CheckData(const qor::ByteRange* chunk) = 0;

    /// The alias of each occurrence reported so far; never the data itself.
    virtual qor::ResultCode GetFoundWords(qor::Vector<qor::WString>* aliases) = 0;
};

struct IPersonalInfoControlSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8ef67cb6;

    virtual qor::ResultCode CreateSession(const UserId* userId, const PersonalInfoSessionParams* params,
                                          IPersonalInfoControlSession** session) = 0;
};

struct IPersonalInfoControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x45bd4964;

    virtual qor::ResultCode SetSettings(const PersonalInfoSettings* settings) = 0;
};

struct IPersonalInfoControlProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x6a194499;

    virtual qor::ResultCode CreatePersonalInfoControl(const PersonalInfoSettings* settings,
                                                      const qor::objptr_t<IPersonalInfoControlEventsSink>& sink,
                                                      IPersonalInfoControlSessionFactory** control) = 0;
};

struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfb5b9599;

    virtual qor::ResultCode GetRequestFilterFactory(IPersonalInfoControlSessionFactory* control,
                                                    pipeline::IRequestFilterFactory** factory) = 0;
};

struct PersonalInfoControlVerdicter {
    qor::Vector<qor::WString> foundWords;  ///< Aliases. Any at all deny the request.
};

using PersonalInfoBlockPageRequest = BlockPageRequest<PersonalInfoControlVerdicter>;
using IResponseProviderLocator = IBlockPageProviderLocator<PersonalInfoControlVerdicter, 0x284e907f>;

}  // namespace wd::personal_info_control
