#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qor/system/datetime/datetime.h"
#include "qor/types/string.h"

namespace boost::json {
class value;
}

namespace host {

/// What is wrong with a scenario, beginning with the field: "steps[2].user: no such user".
struct ScenarioError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// A local time as a scenario writes it: "2024-03-04 15:00:00", or "15:00:00" on whatever day it comes to. Only the
/// zone and the day in force where it is played make a moment of it.
class LocalTime {
public:
    explicit LocalTime(const platform::CalendarTime& time, bool hasDate) : time_(time), hasDate_(hasDate) {}

    /// The moment, on the day of `today` unless the time has a date of its own.
    qor::datetime::DateTime On(qor::datetime::DateTime today) const;

private:
    platform::CalendarTime time_;
    bool hasDate_;
};

/// A value in a scenario, or the absence of one. It knows its place, so every complaint names it. A getter raises
/// `ScenarioError` for a value of the wrong kind, and for an absent one unless it is given a default.
class Field {
public:
    /// `folder` is where the scenario's relative paths begin. A name given twice in one object is refused, for only
    /// one of the two could be read.
    static Field Parse(std::string_view json, std::string folder = ".");

    /// Whether the value is there.
    explicit operator bool() const { return value_ != nullptr; }

    /// A member; absent when this field is.
    Field operator[](std::string_view name) const;

    /// The elements of a list, or a single value as a list of one; none when absent.
    std::vector<Field> Items() const;

    /// The members of an object, each knowing its `Name()`; none when absent.
    std::vector<Field> Members() const;
    const std::string& Name() const { return name_; }

    /// The names of an object's members, in order, without asking for them; none when absent.
    std::vector<std::string> Names() const;

    bool IsText() const;
    bool IsObject() const;

    std::string Text() const;
    std::string Text(std::string_view fallback) const { return *this ? Text() : std::string(fallback); }
    qor::WString Wide() const;
    uint32_t Number() const;
    uint32_t Number(uint32_t fallback) const { return *this ? Number() : fallback; }
    bool Flag() const;
    bool Flag(bool fallback) const { return *this ? Flag() : fallback; }

    /// The position of the text among `choices`.
    size_t Choice(std::initializer_list<std::string_view> choices) const;

    /// Local time: "2024-03-04 15:00:00", or "15:00:00". A date lies in the years that the product's clock holds in
    /// every zone (`FirstYear` to `LastYear`): it counts seconds since 1970 in 32 bits.
    LocalTime Time() const;
    static constexpr uint16_t FirstYear = 1971, LastYear = 2105;
    qor::datetime::DateTime Time(qor::datetime::DateTime today) const { return Time().On(today); }

    /// The text as a path that begins at the scenario's folder.
    std::string Path() const;

    /// A copy of the whole scenario's `members`, changed as JSON Merge Patch has it: objects merge, null removes, and
    /// everything else replaces. Null where there is nothing to remove is a mistake, a misspelt name most likely.
    /// Complaints name the place of `patch`.
    Field Patched(std::initializer_list<std::string_view> members, const Field& patch) const;

    /// Complains of a member, at any depth, that nobody has asked for: it is misspelt or out of place. The members
    /// named `later` are left out, with all that they hold.
    void CheckAllRead(std::initializer_list<std::string_view> later = {}) const;

    [[noreturn]] void Fail(std::string_view complaint) const;

private:
    struct Document;

    Field(std::shared_ptr<Document> document, const boost::json::value* value, std::string place,
          std::string name = {});
    Field Member(std::string_view name, const boost::json::value* value) const;
    void MergeInto(boost::json::value& target) const;
    void Expect(bool condition, std::string_view kind) const;

    std::shared_ptr<Document> document_;
    const boost::json::value* value_;
    std::string place_;
    std::string name_;
};

}  // namespace host
