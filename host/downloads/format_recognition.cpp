/*
 * Answers the format recognition service from one fixed table. The catalogue looks up categories
 * and extensions in it, while a matcher keeps a list of candidate formats and starts a session for
 * a download, which compares the first bytes with the candidates' magic numbers. The objects
 * handed out keep a reference to the service and run their work through its `Serve`, so the
 * service has to outlive them.
 */
#include "host/downloads/format_recognition.h"

#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::string_view_literals;
using namespace transfers;

constexpr CategoryId Archives{0x60f99047}, Programs{0x04437cfe}, Audio{0x4c61f043}, Video{0x7ee75149};

/// The one subcategory, of programs.
constexpr CategoryId Scripts{2};

struct Format {
    // Looks at the format's own categories alone: a format listed under Scripts is not found by
    // asking for Programs.
    bool IsIn(CategoryId category) const { return std::ranges::count(categories, category) != 0; }

    FormatId id;
    std::vector<CategoryId> categories;
    std::vector<const char16_t*> extensions;
    // Compared byte for byte at `magicOffset`. A magic number that holds a zero byte needs an `sv`
    // literal, since a plain one would end at the zero.
    std::string_view magic;
    size_t magicOffset = 0;
};

const std::vector<Format> Formats = {
    {FormatId{1}, {Archives}, {u"zip"}, "PK\3\4"},
    {FormatId{2}, {Archives}, {u"7z"}, "7z\xbc\xaf\x27\x1c"},
    {FormatId{3}, {Archives}, {u"gz", u"tgz"}, "\x1f\x8b"},
    {FormatId{4}, {Programs}, {u"EXE", u"DLL"}, "MZ"},
    {FormatId{5}, {Scripts}, {u"sh"}, "#!/"},
    {FormatId{0x8940e804}, {Scripts}, {u"bat", u"cmd"}, "@echo"},  // the module goes by the extension of this one
    {FormatId{6}, {Audio}, {u"mp3"}, "ID3"},
    {FormatId{7}, {Audio, Video}, {u"ogg"}, "OggS\0"sv},
    {FormatId{8}, {Video}, {u"mp4", u"mov"}, "ftyp", 4},
};

// Where the furthest magic number of the table ends: "ftyp" begins at 4 and is 4 long, which makes
// 8. An entry that reaches further needs a larger value here, or a session would cut its bytes off
// and could not match it.
constexpr size_t LongestHead = 8;

const Format& FormatOf(FormatId id) {
    const auto found = std::ranges::find(Formats, id, &Format::id);
    if (found == Formats.end()) throw qor::ResultCodeException(qor::result::NotFound, u"no such format");
    return *found;
}

/// The catalogue and the sessions break together with `service`.
class Catalog : public qor::SimpleObjectBase<IFormatCatalog> {
public:
    explicit Catalog(const Failable& service) : service_(service) {}

    qor::ResultCode GetSubcategories(CategoryId category, qor::Vector<CategoryRecord>* subcategories) override {
        return service_.Serve([&] {
            if (category == Programs) subcategories->push_back({Scripts});
        });
    }

    qor::ResultCode GetFormats(CategoryId category, qor::Vector<FormatRecord>* formats) override {
        return service_.Serve([&] {
            for (const Format& format : Formats) {
                if (format.IsIn(category)) formats->push_back({format.id});
            }
        });
    }

    qor::ResultCode GetFormatCategories(FormatId format, qor::Vector<CategoryRecord>* categories) override {
        return service_.Serve([&] {
            // A script is reported under the top category, so format 5 gives Programs although the
            // table lists it under Scripts.
            for (CategoryId id : FormatOf(format).categories) categories->push_back({id == Scripts ? Programs : id});
        });
    }

    qor::ResultCode GetFormatDetails(FormatId format, FormatDetails* details) override {
        return service_.Serve([&] {
            details->id = format;
            for (const char16_t* extension : FormatOf(format).extensions) details->extensions.push_back(extension);
        });
    }

private:
    const Failable& service_;
};

class Recognition : public qor::SimpleObjectBase<IFormatRecognitionSession> {
public:
    Recognition(const Failable& service, qor::Vector<FormatId> candidates)
        : service_(service), candidates_(std::move(candidates)) {}

    qor::ResultCode Recognize(const qor::ByteRange* chunk, FormatDetails* details) override {
        return service_.Serve([&] {
            // Gathers the head across calls and stops at `LongestHead`, so the subtraction cannot
            // wrap. With "PK" in one chunk and "\3\4" in the next, the second call sees all four
            // bytes.
            head_ += chunk->text().substr(0, LongestHead - head_.size());
            for (const FormatId id : candidates_) {
                const Format& format = FormatOf(id);
                // A head that is still too short gives `npos`, which differs from the offset as
                // well, so the candidate is passed over for now.
                if (head_.find(format.magic, format.magicOffset) != format.magicOffset) continue;
                details->id = id;
                return qor::result::Ok;
            }
            // Another chunk may still complete a magic number while the head is short; once it is
            // full, no further byte could change the answer.
            return head_.size() < LongestHead ? MoreDataNeeded : qor::result::False;
        });
    }

private:
    const Failable& service_;
    const qor::Vector<FormatId> candidates_;
    std::string head_;
};

}  // namespace

class FormatRecognition::Matcher : public qor::SimpleObjectBase<IFormatMatcher> {
public:
    Matcher(FormatRecognition& service, qor::Vector<FormatId> formats)
        : service_(service), formats_(std::move(formats)) {}

    qor::ResultCode CreateSession(const Properties* properties, IFormatRecognitionSession** session) override {
        return service_.Serve([&] {
            // Told before the session exists, so the listener hears of the download ahead of its
            // first chunk.
            service_.onDownload(*properties);
            *session = Make<Recognition>(service_, formats_).detach();
        });
    }

private:
    FormatRecognition& service_;
    const qor::Vector<FormatId> formats_;
};

std::string_view NameOfFileCategory(FileTransferRuleKind category) {
    constexpr std::array Names = {"archives", "programs", "audio", "video"};
    // `at` throws for a value beyond the four names instead of reading past them.
    return Names.at(static_cast<size_t>(category));
}

qor::ResultCode FormatRecognition::CreateCatalog(const helper::RecognizerRule&, IFormatCatalog** catalog) {
    return Serve([&] { *catalog = Make<Catalog>(*this).detach(); });
}

qor::ResultCode FormatRecognition::CreateMatcher(const qor::Vector<FormatId>& formats, IFormatMatcher** matcher) {
    return Serve([&] { *matcher = Make<Matcher>(*this, formats).detach(); });
}

}  // namespace host
