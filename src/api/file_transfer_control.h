#pragma once

#include "qor/interfaces.h"
#include "qor/types/byte_range.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

// Judges one user's downloads by their file types. One object has the settings, the session factory and the analyzer.

namespace wd::services::file_transfer_control {

/// One of the product's four categories of files, 0 to 3.
enum class FileTransferRuleKind : uint8_t {};

using Categories = qor::Vector<FileTransferRuleKind>;

/// A verdict on content names the first category, in the order of these lists, that the format belongs to.
struct FileTransferControlSettings {
    Categories deniedCategories;
    Categories monitoredCategories;  ///< Allowed, and reported with their category.
};

struct FileTransferControlVerdict {
    enum class Action : uint32_t { Allow = 0, Deny = 1 };

    /// A final verdict that names a category.
    static FileTransferControlVerdict Of(Action action, FileTransferRuleKind category) {
        return {action, true, true, category};
    }

    bool Denies() const { return recommendedAction == Action::Deny; }
    bool operator==(const FileTransferControlVerdict&) const = default;

    Action recommendedAction = Action::Allow;
    bool isFinal = true;
    bool hasCategory = false;
    FileTransferRuleKind category{};
};

static_assert(sizeof(FileTransferControlVerdict) == 8);

struct FileTransferSessionParams {
    qor::String url;
    qor::String contentType;
    uint32_t contentLength = 0;  ///< 0 when unknown.
};

struct IFileTransferControlSettings : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb990c049;

    /// A failure leaves the old settings in force. Open sessions keep theirs. Any thread.
    virtual qor::ResultCode SetSettings(const FileTransferControlSettings& settings) = 0;
    QOR_UNUSED_SLOT(4)
};

/// Follows one download, whose data must come one call at a time. A final verdict never changes.
struct IFileTransferControlSession : qor::IObject {
    /// The same as that of the settings; no object has both.
    static constexpr qor::InterfaceId iid = 0xb990c049;

    virtual qor::ResultCode ProcessData(const qor::ByteRange* chunk) = 0;

    /// Makes the verdict final. What is still undecided is allowed.
    virtual qor::ResultCode EndOfData() = 0;
    virtual qor::ResultCode GetVerdict(FileTransferControlVerdict* verdict) = 0;
};

struct IFileTransferControlSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x48fd63ba;

    /// `NotInitialized` before there are settings. Any thread.
    virtual qor::ResultCode CreateSession(const FileTransferSessionParams* params,
                                          IFileTransferControlSession** session) = 0;
};

struct IFileTransferControlUrlAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x21adc733;

    /// Denies an address whose extension belongs to a denied category, naming the lowest such. Any thread.
    virtual qor::ResultCode AnalyzeUrl(const char* url, FileTransferControlVerdict* verdict) = 0;
};

}  // namespace wd::services::file_transfer_control
