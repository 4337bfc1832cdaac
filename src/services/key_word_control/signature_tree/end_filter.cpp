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

/// The words of a filter, as `EndFilter` has them.
struct Words {
    const uint32_t* ofPairs;
    unsigned pairShift;
    const uint32_t* ofUnits;  ///< Null where no unit is a signature.
    const uint32_t* ofThrees = nullptr;
    unsigned threeShift = 32;
};

/// Where a hash gives the places of two bits in a word: five bits each.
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

/// Of each 32-bit lane, whether both bits that a hash names are set in its word, in its lowest bit.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i HasBoth(__m256i word, __m256i hash) {
    const __m256i first = _mm256_srli_epi32(hash, FirstBit);
    const __m256i second = _mm256_and_si256(_mm256_srli_epi32(hash, SecondBit), _mm256_set1_epi32(31));
    return _mm256_and_si256(_mm256_srlv_epi32(word, first), _mm256_srlv_epi32(word, second));
}

/// The lowest bit of each 32-bit lane.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t LowestBits(__m256i lanes) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(lanes, 31))));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Times(__m256i lanes, uint32_t factor) {
    return _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(factor)));
}

/// A bit for each of eight pairs at which a signature may end.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t PairsMayEnd(__m256i pairs, const Words& words) {
    const __m256i index =
        _mm256_srl_epi32(Times(pairs, EndFilter::WordHash), _mm_cvtsi32_si128(static_cast<int>(words.pairShift)));
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(words.ofPairs), index, 4);
    return LowestBits(HasBoth(word, Times(pairs, EndFilter::EndHash)));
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
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t InRangeByVectors(const char16_t* units, char16_t lowest,
                                                                             char16_t span) {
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

/// Each of `blocks` blocks.
[[gnu::target("avx2")]] void InRangeOfBlocksByVectors(const char16_t* units, size_t blocks, char16_t lowest,
                                                      char16_t span, uint32_t* ofBlocks) {
    for (size_t block = 0; block < blocks; ++block) {
        ofBlocks[block] = InRangeByVectors(units + block * EndFilter::Block, lowest, span);
    }
}

/// A block in two halves of sixteen units. In each, the pairs that end at its even units are those of the units from
/// the one before it, read as 32-bit lanes, and those that end at its odd units those from its first.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t BlockMayEnd(const char16_t* units, const Words& words,
                                                                        __m256i lowestEnd, __m256i endSpan) {
    static_assert(EndFilter::Block == 32);
    uint32_t ends = 0;
    for (size_t half = 0; half < 2; ++half) {
        const char16_t* const at = units + 16 * half;
        const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        // Where every unit lies below or above those at which anything ends, as a text in another script, none can.
        if (!HasAnyInRange(own, lowestEnd, endSpan)) continue;
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        uint32_t ofHalf = EvenBits[PairsMayEnd(before, words)] | EvenBits[PairsMayEnd(own, words)] << 1;
        if (words.ofUnits) ofHalf |= UnitsAreSignatures(own, words.ofUnits);
        ends |= ofHalf << 16 * half;
    }
    return ends;
}

/// Each of `blocks` blocks.
[[gnu::target("avx2")]] void MayEndByVectors(const char16_t* units, size_t blocks, const Words& words,
                                             const UnitRange& endUnits, uint32_t* ofBlocks) {
    const __m256i lowestEnd = _mm256_set1_epi16(static_cast<short>(endUnits.Lowest()));
    const __m256i endSpan = _mm256_set1_epi16(static_cast<short>(endUnits.Span()));
    for (size_t block = 0; block < blocks; ++block) {
        ofBlocks[block] = BlockMayEnd(units + block * EndFilter::Block, words, lowestEnd, endSpan);
    }
}

/// Of eight keys of the second filter, in the lowest bit of each lane, whether it has them.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AreInThrees(__m256i keys, const Words& words) {
    const __m256i index = _mm256_srl_epi32(keys, _mm_cvtsi32_si128(static_cast<int>(words.threeShift)));
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(words.ofThrees), index, 4);
    return HasBoth(word, Times(keys, EndFilter::BitHash));
}

/// Of eight pairs, with the units before them in the low halves of `befores`: by the second filter, a bit for each
/// that is a signature or whose three units may end a longer one, and for each of the last.
[[gnu::target("avx2"), gnu::always_inline]] inline EndFilter::Ends ThreesMayEnd(__m256i pairs, __m256i befores,
                                                                                const Words& words) {
    const __m256i firsts = _mm256_and_si256(befores, _mm256_set1_epi32(0xffff));
    const __m256i endsLonger =
        AreInThrees(_mm256_xor_si256(Times(pairs, EndFilter::ThreeHash), Times(firsts, EndFilter::WordHash)), words);
    const __m256i either = _mm256_or_si256(AreInThrees(Times(pairs, EndFilter::PairHash), words), endsLonger);
    return {LowestBits(either), LowestBits(endsLonger)};
}

[[gnu::target("avx2")]] EndFilter::Ends EndInByVectors(const char16_t* units, const Words& words) {
    EndFilter::Ends ends{0, 0};
    for (size_t half = 0; half < 2; ++half) {
        const char16_t* const at = units + 16 * half;
        const __m256i twoBefore = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 2));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const EndFilter::Ends even = ThreesMayEnd(before, twoBefore, words), odd = ThreesMayEnd(own, before, words);
        uint32_t all = EvenBits[even.all] | EvenBits[odd.all] << 1;
        if (words.ofUnits) all |= UnitsAreSignatures(own, words.ofUnits);
        ends.all |= all << 16 * half;
        ends.ofLonger |= (EvenBits[even.ofLonger] | EvenBits[odd.ofLonger] << 1) << 16 * half;
    }
    return ends;
}

#else

void InRangeOfBlocksByVectors(const char16_t*, size_t, char16_t, char16_t, uint32_t*) {}

void MayEndByVectors(const char16_t*, size_t, const Words&, const UnitRange&, uint32_t*) {}

EndFilter::Ends EndInByVectors(const char16_t*, const Words&) {
    return {0, 0};
}

#endif

}  // namespace

UnitRange::UnitRange(bool mayUseVectors) : hasVectors_(mayUseVectors && HasAvx2()) {}

void UnitRange::InRangeOfBlocks(const char16_t* units, size_t count, uint32_t* ofBlocks) const {
    constexpr size_t Block = EndFilter::Block;
    size_t block = 0;
    if (hasVectors_) {
        InRangeOfBlocksByVectors(units, count / Block, lowest_, Span(), ofBlocks);
        block = count / Block * Block;
        ofBlocks += count / Block;
    }
    for (; block < count; block += Block) *ofBlocks++ = InRange(units + block, std::min(Block, count - block));
}

uint32_t UnitRange::InRange(const char16_t* units, size_t count) const {
    uint32_t inRange = 0;
    if (hasVectors_ && count == EndFilter::Block) {
        InRangeOfBlocksByVectors(units, 1, lowest_, Span(), &inRange);
        return inRange;
    }
    for (size_t unit = 0; unit < count; ++unit) {
        inRange |= uint32_t{static_cast<char16_t>(units[unit] - lowest_) <= Span()} << unit;
    }
    return inRange;
}

EndFilter::EndFilter(size_t pairs, size_t threes, bool mayUseVectors)
    : ends_(mayUseVectors), hasVectors_(mayUseVectors && HasAvx2()) {
    const auto wordsFor = [](size_t count) {
        constexpr size_t BitsForEach = 32, FewestWords = 128, MostWords = size_t{1} << 19;
        return std::clamp(std::bit_ceil(std::max<size_t>(count, 1) * BitsForEach / 32), FewestWords, MostWords);
    };
    words_.assign(wordsFor(pairs), 0);
    shift_ = 32 - std::countr_zero(words_.size());
    if (threes == 0) return;
    threes_.assign(wordsFor(threes + pairs), 0);
    threeShift_ = 32 - std::countr_zero(threes_.size());
}

uint32_t EndFilter::BitsOf(uint32_t hash) {
    return uint32_t{1} << (hash >> FirstBit) | uint32_t{1} << (hash >> SecondBit & 31);
}

inline uint32_t EndFilter::MayEndAt(const char16_t* unit) const {
    const uint32_t pair = PairAt(unit);
    const uint32_t word = words_[WordOf(pair)];
    uint32_t found = HasBoth(word, BitsOf(pair * EndHash));
    if (hasUnits_) found |= units_[*unit / 32] >> *unit % 32 & 1;
    return found;
}

EndFilter::Ends EndFilter::EndIn(const char16_t* units, uint32_t mayEnd) const {
    if (threes_.empty()) return {mayEnd, 0};
    if (hasVectors_) {
        const Words words{words_.data(), shift_, hasUnits_ ? units_.data() : nullptr, threes_.data(), threeShift_};
        const Ends ends = EndInByVectors(units, words);
        return {ends.all & mayEnd, ends.ofLonger & mayEnd};
    }
    Ends ends{mayEnd, 0};
    for (; mayEnd != 0; mayEnd &= mayEnd - 1) {
        const auto at = static_cast<unsigned>(std::countr_zero(mayEnd));
        const char16_t* const unit = units + at;
        const uint32_t pair = PairAt(unit);
        const uint32_t endsLonger = IsInThrees(ThreeOf(unit[-2], pair));
        const uint32_t isEnd =
            endsLonger | IsInThrees(pair * PairHash) | (hasUnits_ ? units_[*unit / 32] >> *unit % 32 & 1 : 0);
        ends.all &= ~((isEnd ^ 1) << at);
        ends.ofLonger |= endsLonger << at;
    }
    return ends;
}

uint32_t EndFilter::MayEndInBlock(const char16_t* units) const {
    uint32_t ends;
    MayEndInBlocks(units, Block, &ends);
    return ends;
}

void EndFilter::MayEndInBlocks(const char16_t* units, size_t count, uint32_t* ofBlocks) const {
    size_t block = 0;
    if (hasVectors_ && !ends_.IsEmpty()) {
        const Words words{words_.data(), shift_, hasUnits_ ? units_.data() : nullptr};
        MayEndByVectors(units, count / Block, words, ends_, ofBlocks);
        block = count / Block * Block;
    }
    for (; block < count; block += Block) {
        const size_t part = std::min(Block, count - block);
        uint32_t& ends = ofBlocks[block / Block] = 0;
        if (ends_.IsEmpty() || ends_.InRange(units + block, part) == 0) continue;
#pragma GCC unroll 32
        for (size_t unit = 0; unit < part; ++unit) ends |= MayEndAt(units + block + unit) << unit;
    }
}

uint32_t EndFilter::MayEndInPart(const char16_t* units, size_t count) const {
    uint32_t ends;
    MayEndInBlocks(units, count, &ends);
    return ends;
}

}  // namespace wd::services::key_word_control::signature_tree
