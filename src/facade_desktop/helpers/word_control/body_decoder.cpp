#include "facade_desktop/helpers/word_control/body_decoder.h"

#include <algorithm>
#include <iterator>

#include "internal/helpers/text/conversions.h"
#include "qor/rtl/error_handling.h"

namespace wd::helpers::word_control {
namespace {

bool IsContinuation(char byte) {
    return (byte & 0xc0) == 0x80;
}

/// How many bytes at the end of `bytes` begin a sequence without completing it.
size_t IncompleteTailLength(std::string_view bytes) {
    const auto lead = std::find_if_not(bytes.rbegin(), bytes.rend(), IsContinuation);
    if (lead == bytes.rend()) return 0;
    const size_t present = lead - bytes.rbegin() + 1;
    return present < Utf8SequenceLength(*lead) ? present : 0;
}

/// The conversion takes whatever follows a lead byte for the rest of its character. So one accented letter of a body in
/// another encoding would swallow the beginning of the next word.
std::string DropBrokenSequences(std::string_view bytes) {
    const auto isLead = [](char byte) { return (byte & 0xc0) == 0xc0; };
    std::string kept;
    kept.reserve(bytes.size());
    for (auto lead = bytes.begin(); (lead = std::ranges::find_if(bytes, isLead)) != bytes.end();) {
        const auto next = std::find_if_not(lead + 1, bytes.end(), IsContinuation);
        const bool isBroken = static_cast<size_t>(next - lead) < Utf8SequenceLength(*lead);
        kept.append(bytes.begin(), isBroken ? lead : next);
        bytes = {next, bytes.end()};
    }
    kept += bytes;
    return kept;
}

qor::WString ExtractAscii(std::string_view bytes) {
    qor::WString text;
    text.resize(bytes.size());
    const auto end = std::ranges::copy_if(bytes, text.begin(), [](char byte) { return (byte & 0x80) == 0; }).out;
    text.resize(end - text.begin());
    return text;
}

}  // namespace

BodyDecoder::Decoded BodyDecoder::Decode(std::string_view chunk) {
    if (chunk.empty()) return {};

    std::string joined;
    if (!tail_.empty()) chunk = joined = tail_ + std::string(chunk);
    const std::string_view complete = chunk.substr(0, chunk.size() - IncompleteTailLength(chunk));

    Decoded decoded;
    if (qor::Failed(TryConvertUtf8ToUcs2(DropBrokenSequences(complete), decoded.text))) {
        decoded = {ExtractAscii(complete), true};
    }
    tail_ = chunk.substr(complete.size());
    return decoded;
}

}  // namespace wd::helpers::word_control
