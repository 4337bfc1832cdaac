#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <string>

#include <sched.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/memory.h"
#include "platform/thread.h"
#include "platform/unicode.h"

namespace platform {
namespace {

/// A locale that knows all of Unicode, kept apart from the process's own.
class UnicodeLocale {
public:
    UnicodeLocale() = default;
    UnicodeLocale(const UnicodeLocale&) = delete;
    ~UnicodeLocale() {
        if (handle_) freelocale(handle_);
    }

    char16_t ToLower(char16_t unit) const { return handle_ ? static_cast<char16_t>(towlower_l(unit, handle_)) : unit; }

private:
    locale_t handle_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
};

}  // namespace

void* AllocateFromProcessHeap(size_t size) noexcept {
    return std::malloc(size);
}

void FreeToProcessHeap(void* block) noexcept {
    std::free(block);
}

uint32_t ConcurrencyHint() noexcept {
    return static_cast<uint32_t>(sched_getcpu());
}

Error CreateGuid(std::array<uint8_t, 16>& bytes) {
    return getentropy(bytes.data(), bytes.size()) == 0 ? error::None : error::GeneralFailure;
}

Error FileExists(std::u16string_view path, bool& exists) {
    std::string narrow(Utf8Length(path), '\0');
    EncodeUtf8(path, narrow.data());
    exists = access(narrow.c_str(), F_OK) == 0;
    return error::None;
}

Error SystemFolder(std::u16string&) {
    return error::NotSupported;
}

uint64_t native::SystemTime() {
    const std::chrono::nanoseconds sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks + sinceUnixEpoch.count() / 100;
}

uint64_t native::TickCount() {
    return duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

char16_t native::ToLower(char16_t unit) {
    static const UnicodeLocale locale;
    return locale.ToLower(unit);
}

}  // namespace platform
