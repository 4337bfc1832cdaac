#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wd::services::key_word_control::signature_tree {

/// The units from the lowest to the highest of a set, which tell where a stretch of a text has none of the set: a
/// text in another script. With AVX2 sixteen units are looked at together.
class UnitRange {
public:
    /// Empty. Without `mayUseVectors` a unit at a time.
    explicit UnitRange(bool mayUseVectors = true);

    void Add(char16_t unit) {
        lowest_ = std::min(lowest_, unit);
        highest_ = std::max(highest_, unit);
    }

    /// A bit for each of `count` units, at most `Block` of `EndFilter`, that lies in the range.
    uint32_t InRange(const char16_t* units, size_t count) const;

    /// The same for each block of `Block` units of `count`, and for the units after the last.
    void InRangeOfBlocks(const char16_t* units, size_t count, uint32_t* ofBlocks) const;

    char16_t Lowest() const { return lowest_; }
    /// From the lowest, and so below the lowest for an empty range, whose span is all units but one.
    char16_t Span() const { return static_cast<char16_t>(highest_ - lowest_); }
    bool IsEmpty() const { return lowest_ > highest_; }

private:
    char16_t lowest_ = 0xffff;
    char16_t highest_ = 0;
    bool hasVectors_ = false;
};

/// The pairs of 16-bit units, as a text spells them, at which a signature may end, and the units that are signatures.
/// It may give false positives, but no false negatives: a pair has two bits of one word, set by each pair that ends a
/// signature, so with 32 bits for each such pair about one pair in 250 that ends none passes. A block of a text is
/// looked at with AVX2 where the processor has it, eight pairs at a time, and else a unit at a time; a stretch whose
/// units all lie below or above those at which a signature ends is passed over.
class EndFilter {
public:
    /// The units that a block spans, and the bits of its mask.
    static constexpr size_t Block = 32;

    /// For about `pairs` pairs, none added yet. Without `mayUseVectors` a unit at a time.
    explicit EndFilter(size_t pairs = 0, bool mayUseVectors = true);

    /// A pair as a text spells it: the first unit in the low half.
    static uint32_t PairOf(char16_t first, char16_t second) { return first | uint32_t{second} << 16; }

    void AddPair(uint32_t pair) {
        words_[WordOf(pair)] |= BitsOf(pair);
        ends_.Add(static_cast<char16_t>(pair >> 16));
    }
    void AddUnit(char16_t unit) {
        units_[unit / 32] |= uint32_t{1} << unit % 32;
        hasUnits_ = true;
        ends_.Add(unit);
    }
    bool HasUnits() const { return hasUnits_; }

    /// A bit for each of the `Block` units from `units` on at which a pair or a unit may end a signature. The unit
    /// before the block is read, for the pair that ends at its first.
    uint32_t MayEndInBlock(const char16_t* units) const;

    /// The same for the first `count` units, fewer than `Block`.
    uint32_t MayEndInPart(const char16_t* units, size_t count) const;

    size_t MemoryBytes() const { return words_.size() * sizeof(uint32_t) + sizeof(units_); }

private:
    size_t WordOf(uint32_t pair) const;
    static uint32_t BitsOf(uint32_t pair);

    uint32_t MayEndAt(const char16_t* unit) const;

    std::vector<uint32_t> words_;
    unsigned shift_ = 32;
    std::array<uint32_t, 65536 / 32> units_{};
    bool hasUnits_ = false;
    UnitRange ends_;  ///< Of the units at which a pair or a unit has been added.
    bool hasVectors_ = false;
};

}  // namespace wd::services::key_word_control::signature_tree
