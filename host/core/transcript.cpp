#include "host/core/transcript.h"

#include "qor/text/cast.h"

namespace host {

size_t Transcript::Add(std::string_view user, std::string_view event) {
    if (muted_) return 0;
    const std::lock_guard guard(lock_);
    const DateTime now = clock_.Now();
    lines_.push_back({FormatDate(now), FormatTime(now), std::string(user), std::string(event)});
    return taken_ + lines_.size() - 1;
}

void Transcript::Append(size_t number, std::string_view text) {
    if (muted_) return;
    const std::lock_guard guard(lock_);
    if (number >= taken_) lines_.at(number - taken_).event += text;
}

std::vector<Transcript::Line> Transcript::Take() {
    const std::lock_guard guard(lock_);
    taken_ += lines_.size();
    return std::exchange(lines_, {});
}

std::vector<std::string> Transcript::TakeTexts() {
    std::vector<std::string> texts;
    for (const auto& [date, time, user, event] : Take()) {
        texts.push_back(time + " " + user + (user.empty() ? "" : " ") + event);
    }
    return texts;
}

std::string DescribeResult(qor::ResultCode result) {
    std::string text;
    qor::FormatInteger(text, result, qor::Hex32);
    return text + " (" + qor::text::WideToStdString(qor::GetResultText(result)) + ")";
}

}  // namespace host
