/*
 * Reads scenario text into JSON and hands it out as Field values, which know their place and note
 * what has been asked for. Parse builds one Document; the fields made from it share it and point
 * into its tree. The operator[] records the members that are read, and CheckAllRead later
 * complains of the rest, so it must run after the readers are done. Patched makes a new Document
 * with a record of its own. Complaints leave through Fail as a ScenarioError that begins with the
 * place.
 */
#include "host/scenario/field.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>

#include "qor/text/cast.h"

namespace host {

namespace json = boost::json;

// Owned jointly by its fields, so a field may outlive the one it came from. Fields hold bare
// pointers into `root`, which must therefore not change once they have been handed out.
struct Field::Document {
    json::value root;
    std::string folder;
    // Values by address, not by name, so equal names in different objects stay apart. A null
    // pointer may get in when an absent member is asked for; it matches no value in the tree.
    std::set<const json::value*> read;
};

namespace {

/// Finds the first name that an object of a JSON text gives twice, and its place as a field has it.
class RepeatedNames {
public:
    // The Boost parser reads these limits from its handler. Converted to size_t, -1 is the largest
    // value, so they set no practical limit.
    static constexpr size_t max_object_size = -1, max_array_size = -1, max_key_size = -1, max_string_size = -1;

    /// Where the repeated name stands, or nothing. `text` is valid JSON. Never inlined into `Field::Parse`: on 32-bit
    /// Windows an exception thrown from a frame that holds both parsers does not unwind, and ends the program.
    [[gnu::noinline]] static std::optional<std::string> Find(std::string_view text) {
        json::basic_parser<RepeatedNames> parser({.allow_comments = true});
        json::error_code error;
        // False tells the parser that no more text follows. The error is not looked at: with valid
        // JSON only `on_key` stops the parse, and it has then filled `repeated_`.
        parser.write_some(false, text.data(), text.size(), error);
        return std::move(parser.handler().repeated_);
    }

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_object_begin(json::error_code&) { return Open(false); }
    bool on_object_end(size_t, json::error_code&) { return Close(); }
    bool on_array_begin(json::error_code&) { return Open(true); }
    bool on_array_end(size_t, json::error_code&) { return Close(); }
    // The parser may deliver a name in pieces. They gather in `name_` until `on_key` brings the
    // last one.
    bool on_key_part(json::string_view part, size_t, json::error_code&) {
        name_.append(part);
        return true;
    }
    bool on_key(json::string_view part, size_t, json::error_code& error) {
        name_.append(part);
        Level& level = levels_.back();
        level.name = std::exchange(name_, {});
        if (level.names.insert(level.name).second) return true;
        // The level already holds the repeated name, so its place can be formed: {"a": {"b": 1,
        // "b": 2}} gives "a.b".
        repeated_ = PlaceOfNext();
        error = json::error::syntax;  // enough is known: stop
        return false;
    }
    bool on_string_part(json::string_view, size_t, json::error_code&) { return true; }
    bool on_string(json::string_view, size_t, json::error_code&) { return Value(); }
    bool on_number_part(json::string_view, json::error_code&) { return true; }
    bool on_int64(int64_t, json::string_view, json::error_code&) { return Value(); }
    bool on_uint64(uint64_t, json::string_view, json::error_code&) { return Value(); }
    bool on_double(double, json::string_view, json::error_code&) { return Value(); }
    bool on_bool(bool, json::error_code&) { return Value(); }
    bool on_null(json::error_code&) { return Value(); }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    /// An object or a list that is open.
    struct Level {
        std::string place;
        bool isList = false;
        size_t items = 0;
        std::string name;  // of the member that comes next
        std::set<std::string, std::less<>> names;
    };

    /// As `Field` names the value that comes next.
    std::string PlaceOfNext() const {
        if (levels_.empty()) return "";
        const Level& level = levels_.back();
        if (level.isList) return level.place + "[" + std::to_string(level.items) + "]";
        return level.place + (level.place.empty() ? "" : ".") + level.name;
    }

    // Counts a finished scalar, or an object or list that opens, in the level around it. Only
    // lists use the count, as the index of their next item.
    bool Value() {
        if (!levels_.empty()) ++levels_.back().items;
        return true;
    }

    // The place must be taken before Value() counts the new item: the second object in "steps" is
    // "steps[1]", and the count is 2 afterwards. Value() must also run before the push, or it
    // would count in the new level.
    bool Open(bool isList) {
        Level level{.place = PlaceOfNext(), .isList = isList};
        Value();
        levels_.push_back(std::move(level));
        return true;
    }

    bool Close() {
        levels_.pop_back();
        return true;
    }

    std::vector<Level> levels_;
    std::string name_;  // as far as it has come
    std::optional<std::string> repeated_;
};

// Marks the value and everything below it, so that CheckAllRead finds nothing to complain of
// there.
void MarkAllRead(const json::value& value, std::set<const json::value*>& read) {
    read.insert(&value);
    if (const auto* members = value.if_object()) {
        for (const auto& member : *members) MarkAllRead(member.value(), read);
    } else if (const auto* items = value.if_array()) {
        for (const auto& item : *items) MarkAllRead(item, read);
    }
}

}  // namespace

Field::Field(std::shared_ptr<Document> document, const json::value* value, std::string place, std::string name)
    : document_(std::move(document)), value_(value), place_(std::move(place)), name_(std::move(name)) {}

Field Field::Parse(std::string_view text, std::string folder) {
    json::parser parser({}, {.allow_comments = true});
    json::error_code error;
    const size_t taken = parser.write(text, error);
    if (error) {
        // `taken` is how far the parser came, so the line breaks before that point, plus one, give
        // the line of the error.
        const auto line = std::ranges::count(text.substr(0, taken), '\n') + 1;
        throw ScenarioError("line " + std::to_string(line) + ": " + error.message());
    }
    // Runs only on text that has parsed, as Find requires.
    if (const auto repeated = RepeatedNames::Find(text)) throw ScenarioError(*repeated + ": is given twice");
    const auto document = std::make_shared<Document>();
    document->root = parser.release();
    document->folder = std::move(folder);
    return {document, &document->root, ""};
}

Field Field::Member(std::string_view name, const json::value* value) const {
    return {document_, value, place_ + (place_.empty() ? "" : ".") + std::string(name), std::string(name)};
}

Field Field::operator[](std::string_view name) const {
    // An absent field yields absent members that still know their place, so a chain of names needs
    // no checks on the way and the complaint names the full path.
    if (!value_) return Member(name, nullptr);
    Expect(IsObject(), "an object");
    const json::value* member = value_->as_object().if_contains(name);
    document_->read.insert(member);
    return Member(name, member);
}

std::vector<Field> Field::Items() const {
    if (!value_) return {};
    // A single value keeps its own place, without "[0]". A JSON null is present, and so counts as
    // one item.
    if (!value_->is_array()) return {*this};
    std::vector<Field> items;
    for (const json::value& item : value_->as_array()) {
        items.push_back({document_, &item, place_ + "[" + std::to_string(items.size()) + "]"});
    }
    return items;
}

// Marks nothing as read, so a caller can look at the names and leave the unknown ones for
// CheckAllRead to report.
std::vector<std::string> Field::Names() const {
    if (!value_) return {};
    Expect(IsObject(), "an object");
    std::vector<std::string> names;
    for (const auto& member : value_->as_object()) names.emplace_back(member.key());
    return names;
}

std::vector<Field> Field::Members() const {
    if (!value_) return {};
    Expect(IsObject(), "an object");
    std::vector<Field> members;
    // Goes through operator[] so that each member counts as read.
    for (const auto& member : value_->as_object()) members.push_back((*this)[member.key()]);
    return members;
}

bool Field::IsText() const {
    return value_ && value_->is_string();
}

bool Field::IsObject() const {
    return value_ && value_->is_object();
}

std::string Field::Text() const {
    Expect(IsText(), "a text");
    return std::string(value_->as_string());
}

qor::WString Field::Wide() const {
    return qor::text::NarrowToWide(Text());
}

uint32_t Field::Number() const {
    // Null both for an absent value and for one of another kind; Expect tells the two apart in its
    // message. A number written as 1.0 is a double to the parser and is refused.
    const int64_t* number = value_ ? value_->if_int64() : nullptr;
    Expect(number && *number >= 0 && *number <= UINT32_MAX, "a whole number that is not negative");
    return static_cast<uint32_t>(*number);
}

bool Field::Flag() const {
    Expect(value_ && value_->is_bool(), "true or false");
    return value_->as_bool();
}

size_t Field::Choice(std::initializer_list<std::string_view> choices) const {
    const auto chosen = std::ranges::find(choices, Text());
    if (chosen != choices.end()) return chosen - choices.begin();
    std::string list;
    for (std::string_view choice : choices) list.append(list.empty() ? "\"" : ", \"").append(choice).append("\"");
    Fail("must be one of " + list);
}

// Reads an optional date, then the time of day from where the date ended. For "2024-03-04
// 15:00:00" `dateLength` becomes 11, past the space. If the date does not match its pattern, the
// length stays 0 and the second scan fails on the date's digits.
LocalTime Field::Time() const {
    const std::string text = Text();
    platform::CalendarTime time{.year = 2000, .month = 1, .day = 1};  // a day on which any time of day is valid
    int dateLength = 0;
    if (text.find('-') != text.npos) {
        std::sscanf(text.c_str(), "%4hu-%2hu-%2hu %n", &time.year, &time.month, &time.day, &dateLength);
    }
    char rest;
    const int parts = std::sscanf(&text[dateLength], "%2hu:%2hu:%2hu%c", &time.hour, &time.minute, &time.second, &rest);
    // Exactly three parts: a character after the seconds would fill `rest` and make four, so
    // "15:00:00x" is refused.
    Expect(parts == 3 && platform::ToTicks(time), R"(a time such as "2024-03-04 15:00:00" or "15:00:00")");
    if (time.year < FirstYear || time.year > LastYear) {
        Fail("is not a time that the product's clock can hold: its years are " + std::to_string(FirstYear) + " to " +
             std::to_string(LastYear));
    }
    return LocalTime(time, dateLength > 0);
}

qor::datetime::DateTime LocalTime::On(qor::datetime::DateTime today) const {
    platform::CalendarTime time = time_;
    // "15:00:00" takes year, month and day from `today` in local time. The conversion back uses
    // the zone in force at the call, so the same LocalTime can give different moments.
    if (!hasDate_) {
        const platform::CalendarTime day = qor::datetime::ToLocalTime(today);
        time.year = day.year;
        time.month = day.month;
        time.day = day.day;
    }
    return qor::datetime::FromLocalTime(time);
}

std::string Field::Path() const {
    const std::string path = Text();
    return path.starts_with('/') ? path : document_->folder + "/" + path;
}

// Works on a copy, so the scenario itself keeps its values. The copy starts with nothing marked as
// read: the caller must read its fields and check them there.
Field Field::Patched(std::initializer_list<std::string_view> members, const Field& patch) const {
    patch.Expect(patch.IsObject(), "an object");
    const auto copy = std::make_shared<Document>();
    copy->folder = document_->folder;
    json::object& root = copy->root.emplace_object();
    for (std::string_view name : members) {
        if (const Field member = (*this)[name]) root[name] = *member.value_;
    }
    patch.MergeInto(copy->root);
    MarkAllRead(*patch.value_, patch.document_->read);  // it is the copy that is checked
    return {copy, &copy->root, patch.place_};
}

// Patching {"x": 1, "y": 2} with {"y": null, "z": 3} leaves {"x": 1, "z": 3}. A target that is no
// object becomes an empty one first, so a null inside such a patch has nothing to remove and
// fails.
void Field::MergeInto(json::value& target) const {
    if (!IsObject()) {
        target = *value_;
        return;
    }
    json::object& members = target.is_object() ? target.as_object() : target.emplace_object();
    for (const auto& member : value_->as_object()) {
        const Field patch = Member(member.key(), &member.value());
        if (!member.value().is_null()) {
            patch.MergeInto(members[member.key()]);
        } else if (!members.erase(member.key())) {
            patch.Fail("is not there to remove");
        }
    }
}

void Field::CheckAllRead(std::initializer_list<std::string_view> later) const {
    if (IsObject()) {
        for (const auto& member : value_->as_object()) {
            // The names in `later` are skipped at this level only; the calls below pass none on.
            if (std::ranges::find(later, std::string_view(member.key())) != later.end()) continue;
            const Field field = Member(member.key(), &member.value());
            if (!document_->read.contains(field.value_)) field.Fail("is not a field that can stand here");
            field.CheckAllRead();
        }
    } else if (value_ && value_->is_array()) {
        // Items are not looked up in `read` themselves; only members of the objects within them
        // are.
        for (const Field& item : Items()) item.CheckAllRead();
    }
}

void Field::Expect(bool condition, std::string_view kind) const {
    // For a field "user" this gives "user: must be a text", or "user: is missing; it must be a
    // text".
    if (!condition) Fail((value_ ? "must be " : "is missing; it must be ") + std::string(kind));
}

void Field::Fail(std::string_view complaint) const {
    throw ScenarioError((place_.empty() ? "the scenario" : place_) + ": " + std::string(complaint));
}

}  // namespace host
