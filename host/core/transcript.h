#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/core/clock.h"

namespace host {

/// What happened, for people to read.
class Transcript {
public:
    /// The wall clock as it read when the line was added: a later change of zone leaves it be.
    struct Line {
        std::string date, time;
        std::string user;  ///< Empty for what concerns the whole machine.
        std::string event;
    };

    explicit Transcript(const Clock& clock) : clock_(clock) {}

    /// Returns the line's number, for `Append`.
    size_t Add(std::string_view user, std::string_view event);

    /// Completes a line once its outcome is known, so that it stands before what it caused.
    void Append(size_t number, std::string_view text);

    /// The lines since the last call.
    std::vector<Line> Take();

    /// The same as texts, such as "15:00:00 mia logs on".
    std::vector<std::string> TakeTexts();

    /// Keeps nothing from now on.
    void Mute() { muted_ = true; }
    bool IsMuted() const { return muted_; }

private:
    const Clock& clock_;
    std::atomic<bool> muted_ = false;

    std::mutex lock_;
    std::vector<Line> lines_;
    size_t taken_ = 0;
};

/// "0x80000045 (Access denied)"
std::string DescribeResult(qor::ResultCode result);

}  // namespace host
