#pragma once

#include "qor/interfaces.h"
#include "qor/types/byte_range.h"
#include "qor/types/variant.h"

// The product tells file formats by their content. It sorts them into a tree of categories.

namespace wd::services::file_transfer_control {

enum class CategoryId : uint32_t {};
enum class FormatId : uint32_t {};

namespace helper {

/// Names the categories that a catalogue is wanted for: they are the children of a root.
struct RecognizerRule {
    static constexpr CategoryId RootId{1};
    enum class Marker : uint32_t { Root = 0, Category = 1 };

    CategoryId id = RootId;
    qor::WString firstText;
    qor::WString secondText;
    Marker marker = Marker::Root;
    qor::Vector<RecognizerRule> children;
    qor::Vector<uint32_t> values;
};

}  // namespace helper

// Of these three records Tutelix reads only the ids and the extensions.

struct CategoryRecord {
    CategoryId id{};
    qor::WString firstText;
    qor::WString secondText;
};

struct FormatRecord {
    FormatId id{};
    uint32_t value = 0;
    qor::WString firstText;
    qor::WString secondText;
};

struct FormatDetails : FormatRecord {
    qor::Vector<qor::WString> texts;
    qor::Vector<qor::WString> extensions;  ///< Without the dot.
};

/// Something that is known of the data before it comes.
struct SessionContextRecord {
    enum class Key : uint32_t {
        Path = 0,       ///< UTF-16 text.
        MediaType = 2,  ///< UTF-16 text: the top-level type alone.
        Length = 4,     ///< A number.
    };

    Key key = Key::Path;
    qor::types::variant_t value;
};

static_assert(sizeof(void*) != 4 ||
              (sizeof(helper::RecognizerRule) == 104 && sizeof(CategoryRecord) == 68 && sizeof(FormatRecord) == 72 &&
               sizeof(FormatDetails) == 104 && sizeof(SessionContextRecord) == 48));

struct IFormatCatalog : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7651b305;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode GetSubcategories(CategoryId category, qor::Vector<CategoryRecord>* subcategories) = 0;

    /// Without those of its subcategories.
    virtual qor::ResultCode GetFormats(CategoryId category, qor::Vector<FormatRecord>* formats) = 0;

    /// Those of the rule's categories that the format falls under.
    virtual qor::ResultCode GetFormatCategories(FormatId format, qor::Vector<CategoryRecord>* categories) = 0;
    QOR_UNUSED_SLOT(7)
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    virtual qor::ResultCode GetFormatDetails(FormatId format, FormatDetails* details) = 0;
};

struct IFormatRecognitionSession : qor::IObject {
    static constexpr qor::ResultCode MoreDataNeeded = 0x20010001;

    /// Takes the next chunk, or an empty one at the end. `Ok` with the format; `False` when it is none of the
    /// matcher's; `MoreDataNeeded` or `BufferTooSmall` while it cannot tell.
    virtual qor::ResultCode Recognize(const qor::ByteRange* chunk, FormatDetails* format) = 0;
};

struct IFormatMatcher : qor::IObject {
    virtual qor::ResultCode CreateSession(const qor::Vector<SessionContextRecord>* properties,
                                          IFormatRecognitionSession** session) = 0;
};

struct IFormatRecognitionService : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x326456fa;

    virtual qor::ResultCode CreateCatalog(const helper::RecognizerRule& root, IFormatCatalog** catalog) = 0;
    virtual qor::ResultCode CreateMatcher(const qor::Vector<FormatId>& formats, IFormatMatcher** matcher) = 0;
};

}  // namespace wd::services::file_transfer_control
