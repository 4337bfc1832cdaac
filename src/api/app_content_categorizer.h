#pragma once

#include "qor/interfaces.h"
#include "qor/rtl/guid.h"
#include "qor/types/optional.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd::services::app_content_categorizer::deterministic {

/// What a rating scheme says of a game.
struct AppContentInfo {
    uint8_t ageRequirements = 0;  ///< The minimum age.
    qor::Vector<uint32_t> contentCategories;

    bool operator==(const AppContentInfo&) const = default;
};

/// Any thread.
struct IAppContentCategorizer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xd13cfdc5;

    /// An application that no database knows is a success, with nothing in `info`. A failure, such as ratings that
    /// cannot be read, has been traced by the categorizer, once for as long as it lasts.
    virtual qor::ResultCode GetApplicationInfo(fc::GUID id, qor::Optional<AppContentInfo>* info) = 0;

    /// Has no meaning yet.
    virtual qor::ResultCode GetReserved(std::array<uint32_t, 2>* words) = 0;
};

}  // namespace wd::services::app_content_categorizer::deterministic

namespace wd::app_content_categorizer_facade::deterministic {

using services::app_content_categorizer::deterministic::AppContentInfo;
using services::app_content_categorizer::deterministic::IAppContentCategorizer;

enum class RatingSystem : uint32_t { Esrb = 1, Pegi = 2 };

/// Where in the host's data storage the rating databases lie.
struct ConstructParameters {
    qor::WString componentName = u"TUTELIX";
    qor::WString directory;
};

struct IConstruct : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa6e95792;

    /// Holds for the categorizers that are made afterwards.
    virtual qor::ResultCode Construct(const ConstructParameters* parameters) = 0;
};

struct IAppContentCategorizerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x676baed2;

    /// Only the low byte of `ratingSystem` counts, and any but `Esrb` is taken for `Pegi`. The categorizer reads the
    /// databases at its first lookup, and follows their updates. A failure that repeats, as while the storage cannot
    /// be opened, is traced once.
    virtual qor::ResultCode CreateAppContentCategorizer(RatingSystem ratingSystem, IAppContentCategorizer** out) = 0;
    QOR_UNUSED_SLOT(4)
};

}  // namespace wd::app_content_categorizer_facade::deterministic
