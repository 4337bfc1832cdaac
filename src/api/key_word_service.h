#pragma once

#include "api/key_word_info.h"
#include "qor/interfaces.h"
#include "qor/types/vector.h"

// The key-word search service, class `class_id::KeyWordSessionFactory`: one object for each list of words. It finds
// every word wherever it occurs, whatever its case, and knows nothing of users, requests or reports.

namespace wd::services::key_word_control {

using KeyWords = qor::types::vector_t<KeyWordInfo>;

struct KeyWordControlSettings {
    bool canWritePersonalInfoToTraces = false;  ///< Otherwise only the number of words is traced.
    KeyWords keyWords;                          ///< Empty words are skipped.
};

/// One request or message. Any thread.
struct IKeyWordControlSession : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8b914b25;

    /// The texts of a session are one stream, so a word may straddle two of them. The commonest HTML entities are
    /// decoded first.
    virtual qor::ResultCode SearchText(const qor::WString& text) = 0;

    /// A word is recorded this many times at most in one session, the URL and every text together: enough for a
    /// text that uses a word now and then to be reported as it was written, while a text that repeats a word without
    /// end costs no more than one that names each word this often. Its later occurrences are passed over.
    static constexpr uint32_t MostRecordsOfAWord = 8;

    /// One record for each occurrence since the session began, up to `MostRecordsOfAWord` of each word, those in the
    /// URL first. The list only ever grows at its end.
    virtual qor::ResultCode GetFoundKeyWords(KeyWords* found) = 0;

    /// That list without its first `known` records, for a caller that asks after every text.
    virtual qor::ResultCode GetLaterKeyWords(uint32_t known, KeyWords* found) = 0;
};

struct IKeyWordControlSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xc1c66dfd;

    /// Searches `url` at once. The session keeps the words that are in force now; before any settings it finds nothing.
    virtual qor::ResultCode CreateSession(const qor::WString& url, IKeyWordControlSession** session) = 0;
};

struct IKeyWordControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xdfbde098;

    /// Refuses a list that has a word twice, in whatever case, and leaves the old one in force. Any thread.
    virtual qor::ResultCode SetSettings(const KeyWordControlSettings& settings) = 0;
};

}  // namespace wd::services::key_word_control
