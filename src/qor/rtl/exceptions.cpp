#include "qor/rtl/exceptions.h"

#include "qor/text/cast.h"
#include "qor/text/format.h"

namespace qor {
namespace {

void BeginClause(WString& description) {
    if (!description.empty()) description += u": ";
}

void AppendId(WString& description, uint32_t id) {
    BeginClause(description);
    description += u"iid = ";
    FormatInteger(description, id, Hex32);
}

}  // namespace

Exception::Exception(WString message, Where where) : where_(where), message_(std::move(message)) {}

Exception::Exception(const Exception& other)
    : std::exception(other),
      where_(other.where_),
      message_(other.message_),
      attached_(other.attached_ ? other.attached_->Clone() : nullptr) {}

std::string_view Exception::File() const {
    return SourceFile(where_);
}

void Exception::GetDescription(WString& description) const {
    description = message_;
}

void BadQueryInterfaceException::GetDescription(WString& description) const {
    Exception::GetDescription(description);
    AppendId(description, id_);
}

void ResultCodeException::GetDescription(WString& description) const {
    Exception::GetDescription(description);
    BeginClause(description);
    FormatInteger(description, result_, Hex32);
    description.append(u" (").append(GetResultText(result_)).append(u")");
}

void detail::ObjectUnavailableException::GetDescription(WString& description) const {
    ResultCodeException::GetDescription(description);
    AppendId(description, id_);
}

WString GetExceptionDisplayText(const Exception& exception) {
    WString description;
    exception.GetDescription(description);
    WString display = text::NarrowToWide(exception.what()) + u" - " + description + u". At " +
                      text::NarrowToWide(exception.File()) + u"(";
    FormatInteger(display, exception.Line());
    return display + u") ";
}

std::string_view SourceFile(const std::source_location& where) {
    constexpr std::string_view Root = "/src/";
    const std::string_view path = where.file_name();
    const size_t root = path.rfind(Root);
    return root == path.npos ? path : path.substr(root + Root.size());
}

}  // namespace qor
