#pragma once

#include "api/http/pipeline.h"
#include "api/users.h"

// Key-word control tells the product when a user sends one of the parent's words. It never holds a request up. The
// product creates it (`class_id::KeyWordControlProvider`) and puts its filters into the pipeline
// (`class_id::KeyWordFilterFactoryProvider`). Everything here may be called on any thread.

namespace wd::key_word_control {

struct KeyWordUserSettings {
    UserId userId;
    bool canWritePersonalInfoToTraces = false;
    qor::Vector<qor::WString> keyWords;
};

using KeyWordSettings = qor::Vector<KeyWordUserSettings>;

struct KeyWordSessionParams {
    qor::String url;
    qor::String referer;
    qor::String charset;  ///< Only traced: bodies are read as UTF-8.
};

struct KeyWordEventRecord {
    qor::WString keyWord;
    qor::String url;
    qor::String referer;
};

/// The product's.
struct IKeyWordControlEventsSink : qor::IObject {
    /// Once for each occurrence, up to `services::key_word_control::IKeyWordControlSession::MostRecordsOfAWord` of
    /// one word in one request. A failure is traced, and the word is not reported again.
    virtual qor::ResultCode OnKeyWordFound(const UserId* userId, const KeyWordEventRecord* record) = 0;
};

/// One request.
struct IKeyWordControlSession : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x401a1a8d;

    /// The next chunk of the body, cut anywhere.
    virtual qor::ResultCode CheckData(const qor::ByteRange* chunk) = 0;
};

struct IKeyWordControlSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xcf675753;

    /// Reports the words in the URL before it returns. The session of a user without settings finds nothing.
    virtual qor::ResultCode CreateSession(const UserId* userId, const KeyWordSessionParams* params,
                                          IKeyWordControlSession** session) = 0;
};

/// The session factory's other interface.
struct IKeyWordControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x668e082d;

    /// For sessions made from now on. If any user has a word twice, everybody's old words stay in force.
    virtual qor::ResultCode SetSettings(const KeyWordSettings* settings) = 0;
};

struct IKeyWordControlProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x653a8eec;

    /// Without a sink nothing is reported.
    virtual qor::ResultCode CreateKeyWordControl(const KeyWordSettings* settings,
                                                 const qor::objptr_t<IKeyWordControlEventsSink>& sink,
                                                 IKeyWordControlSessionFactory** control) = 0;
};

struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb6bdf84a;

    virtual qor::ResultCode GetRequestFilterFactory(IKeyWordControlSessionFactory* control,
                                                    pipeline::IRequestFilterFactory** factory) = 0;
};

}  // namespace wd::key_word_control
