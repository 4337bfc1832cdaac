#pragma once

#include "api/file_transfer_control.h"
#include "api/http/block_page.h"
#include "api/http/pipeline.h"
#include "api/users.h"

// Download control for all users. The host creates it, and puts its filters into the pipeline. Any thread.

namespace wd::file_download_control {

using services::file_transfer_control::FileTransferControlVerdict;
using services::file_transfer_control::FileTransferRuleKind;
using services::file_transfer_control::FileTransferSessionParams;
using services::file_transfer_control::IFileTransferControlSession;

struct FileDownloadUserSettings {
    UserId userId;
    services::file_transfer_control::FileTransferControlSettings categories;
};

/// Of two entries for one user, the first counts.
using FileDownloadSettings = qor::Vector<FileDownloadUserSettings>;

struct FileDownloadEventRecord {
    qor::String url;
    FileTransferRuleKind category{};  ///< Also 0 when the download is in none of the user's categories.
};

static_assert(sizeof(void*) != 4 || (sizeof(FileDownloadUserSettings) == 64 && sizeof(FileDownloadEventRecord) == 36));

/// Hears once of each response that is judged for a user with settings. An address that is denied makes no event.
struct IFileDownloadControlEventsSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa58ac108;

    virtual qor::ResultCode FileDownloadDenied(const UserId* userId, const FileDownloadEventRecord* record) = 0;
    virtual qor::ResultCode FileDownloadAllowed(const UserId* userId, const FileDownloadEventRecord* record) = 0;
};

/// The control itself, which also has the analyzer and the manager.
struct IFileDownloadControlSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfe227e7c;

    /// For a user without settings, a session that allows everything and reports nothing.
    virtual qor::ResultCode CreateSession(const UserId* userId, const FileTransferSessionParams* params,
                                          IFileTransferControlSession** session) = 0;
};

struct IFileDownloadControlUrlAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbd5f9206;

    virtual qor::ResultCode AnalyzeUrl(const UserId* userId, const char* url, FileTransferControlVerdict* verdict) = 0;
};

struct IFileDownloadControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x9778aedb;

    /// A failure leaves the old settings of all users in force.
    virtual qor::ResultCode SetSettings(const FileDownloadSettings* settings) = 0;
};

struct IFileDownloadControlProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x31152f63;

    /// `sink`, or what it points to, may be null.
    virtual qor::ResultCode CreateFileDownloadControl(const FileDownloadSettings* settings,
                                                      IFileDownloadControlEventsSink* const* sink,
                                                      IFileDownloadControlSessionFactory** control) = 0;
};

struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x59092b9d;

    virtual qor::ResultCode GetRequestFilterFactory(IFileDownloadControlUrlAnalyzer* analyzer,
                                                    pipeline::IRequestFilterFactory** factory) = 0;
    virtual qor::ResultCode GetResponseFilterFactory(IFileDownloadControlSessionFactory* sessions,
                                                     pipeline::IResponseFilterFactory** factory) = 0;
};

using IResponseProviderLocator = IBlockPageProviderLocator<FileTransferControlVerdict, 0x60fb69a2>;

}  // namespace wd::file_download_control
