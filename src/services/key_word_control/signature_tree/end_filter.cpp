#include "services/key_word_control/signature_tree/end_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "services/key_word_control/processor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace wd::services::key_word_control::signature_tree {
namespace {

constexpr uint32_t WordHash = 0x9e3779b1u, BitHash = 0x85ebca77u;
/// Where the bit hash gives the places of a pair's two bits in its word: five bits each.
constexpr unsigned FirstBit = 27, SecondBit = 22;

#if defined(__x86_64__) || defined(__i386__)

/// The bits of a byte, spread to the even bits of 16.
constexpr std::array<uint16_t, 256> EvenBits = [] {
    std::array<uint16_t, 256> spread{};
    for (size_t byte = 0; byte < spread.size(); ++byte) {
        for (size_t bit = 0; bit < 8; ++bit) spread[byte] |= static_cast<uint16_t>((byte >> bit & 1) << 2 * bit);
    }
    return spread;
}();

/// A bit for each of eight pairs, as `EndFilter` tells them.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t PairsMayEnd(__m256i pairs, const uint32_t* words,
                                                                        __m128i shift) {
    const __m256i index =
        _mm256_srl_epi32(_mm256_mullo_epi32(pairs, _mm256_set1_epi32(static_cast<int>(WordHash))), shift);
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(words), index, 4);
    const __m256i hash = _mm256_mullo_epi32(pairs, _mm256_set1_epi32(static_cast<int>(BitHash)));
    const __m256i first = _mm256_srli_epi32(hash, FirstBit);
    const __m256i second = _mm256_and_si256(_mm256_srli_epi32(hash, SecondBit), _mm256_set1_epi32(31));
    const __m256i both = _mm256_and_si256(_mm256_srlv_epi32(word, first), _mm256_srlv_epi32(word, second));
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(both, 31))));
}

/// A bit for each of eight units, one in the low half of each 32-bit lane.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t AreSignatures(__m256i units, const uint32_t* words) {
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(words), _mm256_srli_epi32(units, 5), 4);
    const __m256i bit = _mm256_srlv_epi32(word, _mm256_and_si256(units, _mm256_set1_epi32(31)));
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(bit, 31))));
}

/// A bit for each of sixteen units.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t UnitsAreSignatures(__m256i sixteen, const uint32_t* words) {
    const uint32_t even = AreSignatures(_mm256_and_si256(sixteen, _mm256_set1_epi32(0xffff)), words);
    const uint32_t odd = AreSignatures(_mm256_srli_epi32(sixteen, 16), words);
    return EvenBits[even] | EvenBits[odd] << 1;
}

/// For each of sixteen units, all ones where it lies in the range that begins at `lowest` and spans `span` more.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i InRange(__m256i units, __m256i lowest, __m256i span) {
    const __m256i fromLowest = _mm256_sub_epi16(units, lowest);
    return _mm256_cmpeq_epi16(_mm256_min_epu16(fromLowest, span), fromLowest);
}

[[gnu::target("avx2"), gnu::always_inline]] inline bool HasAnyInRange(__m256i units, __m256i lowest, __m256i span) {
    const __m256i inRange = InRange(units, lowest, span);
    return !_mm256_testz_si256(inRange, inRange);
}

/// A bit for each of the 32 units of a block.
[[gnu::target("avx2")]] uint32_t InRangeByVectors(const char16_t* units, char16_t lowest, char16_t span) {
    static_assert(EndFilter::Block == 32);
    const __m256i lowestUnits = _mm256_set1_epi16(static_cast<short>(lowest));
    const __m256i spans = _mm256_set1_epi16(static_cast<short>(span));
    const __m256i first = InRange(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)), lowestUnits, spans);
    const __m256i second =
        InRange(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16)), lowestUnits, spans);
    // Packing interleaves the halves of each: their quarters are put back in order.
    const __m256i packed = _mm256_packs_epi16(first, second);
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(packed, 0b11'01'10'00)));
}

/// The block in two halves of sixteen units. In each, the pairs that end at its even units are those of the units
/// from the one before it, read as 32-bit lanes, and those that end at its odd units those from its first.
[[gnu::target("avx2")]] uint32_t MayEndByVectors(const char16_t* units, const uint32_t* words, unsigned shift,
                                                 const uint32_t* unitWords, const UnitRange& endUnits) {
    static_assert(EndFilter::Block == 32);
    const __m128i wordShift = _mm_cvtsi32_si128(static_cast<int>(shift));
    const __m256i lowestEnd = _mm256_set1_epi16(static_cast<short>(endUnits.Lowest()));
    const __m256i endSpan = _mm256_set1_epi16(static_cast<short>(endUnits.Span()));
    uint32_t ends = 0;
    for (size_t half = 0; half < 2; ++half) {
        const char16_t* const at = units + 16 * half;
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        // Where every unit lies below or above those at which anything ends, as a text in another script, none can.
        if (!HasAnyInRange(own, lowestEnd, endSpan)) continue;
        uint32_t ofHalf = EvenBits[PairsMayEnd(before, words, wordShift)] | EvenBits[PairsMayEnd(own, words, wordShift)]
                                                                                << 1;
        if (unitWords) ofHalf |= UnitsAreSignatures(own, unitWords);
        ends |= ofHalf << 16 * half;
    }
    return ends;
}

#else

uint32_t InRangeByVectors(const char16_t*, char16_t, char16_t) {
    return 0;
}

uint32_t MayEndByVectors(const char16_t*, const uint32_t*, unsigned, const uint32_t*, const UnitRange&) {
    return 0;
}

#endif

}  // namespace

UnitRange::UnitRange(bool mayUseVectors) : hasVectors_(mayUseVectors && HasAvx2()) {}

void UnitRange::InRangeOfBlocks(const char16_t* units, size_t count, uint32_t* ofBlocks) const {
    constexpr size_t Block = EndFilter::Block;
    size_t block = 0;
    if (hasVectors_) {
        for (; block + Block <= count; block += Block) *ofBlocks++ = InRangeByVectors(units + block, lowest_, Span());
    }
    for (; block < count; block += Block) *ofBlocks++ = InRange(units + block, std::min(Block, count - block));
}

uint32_t UnitRange::InRange(const char16_t* units, size_t count) const {
    if (hasVectors_ && count == EndFilter::Block) return InRangeByVectors(units, lowest_, Span());
    uint32_t inRange = 0;
    for (size_t unit = 0; unit < count; ++unit) {
        inRange |= uint32_t{static_cast<char16_t>(units[unit] - lowest_) <= Span()} << unit;
    }
    return inRange;
}

EndFilter::EndFilter(size_t pairs, bool mayUseVectors) : ends_(mayUseVectors), hasVectors_(mayUseVectors && HasAvx2()) {
    constexpr size_t BitsForEachPair = 32, FewestWords = 128, MostWords = size_t{1} << 19;
    const size_t words =
        std::clamp(std::bit_ceil(std::max<size_t>(pairs, 1) * BitsForEachPair / 32), FewestWords, MostWords);
    words_.assign(words, 0);
    shift_ = 32 - std::countr_zero(words);
}

size_t EndFilter::WordOf(uint32_t pair) const {
    return pair * WordHash >> shift_;
}

uint32_t EndFilter::BitsOf(uint32_t pair) {
    const uint32_t hash = pair * BitHash;
    return uint32_t{1} << (hash >> FirstBit) | uint32_t{1} << (hash >> SecondBit & 31);
}

inline uint32_t EndFilter::MayEndAt(const char16_t* unit) const {
    uint32_t pair;
    std::memcpy(&pair, unit - 1, sizeof pair);
    static_assert(std::endian::native == std::endian::little);
    const uint32_t bits = BitsOf(pair);
    uint32_t found = (words_[WordOf(pair)] & bits) == bits;
    if (hasUnits_) found |= units_[*unit / 32] >> *unit % 32 & 1;
    return found;
}

uint32_t EndFilter::MayEndInBlock(const char16_t* units) const {
    if (ends_.IsEmpty()) return 0;
    if (hasVectors_) return MayEndByVectors(units, words_.data(), shift_, hasUnits_ ? units_.data() : nullptr, ends_);
    if (ends_.InRange(units, Block) == 0) return 0;
    uint32_t ends = 0;
#pragma GCC unroll 32
    for (size_t unit = 0; unit < Block; ++unit) ends |= MayEndAt(units + unit) << unit;
    return ends;
}

uint32_t EndFilter::MayEndInPart(const char16_t* units, size_t count) const {
    if (ends_.IsEmpty() || ends_.InRange(units, count) == 0) return 0;
    uint32_t ends = 0;
    for (size_t unit = 0; unit < count; ++unit) ends |= MayEndAt(units + unit) << unit;
    return ends;
}

}  // namespace wd::services::key_word_control::signature_tree
