#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// The units at which a signature may end, as a text spells them: where a pair of units is a signature, where three
/// units end a longer one, or where a unit is one. It may give false positives, but no false negatives. A pair's word
/// has two bits set by each signature that ends in it; and where some are longer than two units, the three units that
/// end each longer one, and each pair that is a signature, set two bits of a word of a second filter. A block is
/// looked at by its pairs, so with 32 bits for each about one pair in 250 that ends none passes; where many pass, as
/// in a text made of the ends of long signatures after other units, a look at the second filter tells those worth a
/// look-up, and passes about as few again. A block of a text is looked at with AVX2 where the processor has it, eight
/// units at a time, and else a unit at a time; a stretch whose units all lie below or above those at which a signature
/// ends is passed over.
class EndFilter {
public:
    /// The units that a block spans, and the bits of its mask.
    static constexpr size_t Block = 32;

    /// For about `pairs` pairs and `threes` threes of units that end longer signatures, none added yet. Without
    /// `mayUseVectors` a unit at a time.
    explicit EndFilter(size_t pairs = 0, size_t threes = 0, bool mayUseVectors = true);

    /// A pair as a text spells it: the first unit in the low half.
    static uint32_t PairOf(char16_t first, char16_t second) { return first | uint32_t{second} << 16; }

    /// A signature of two units.
    void AddPair(uint32_t pair) {
        words_[WordOf(pair)] |= BitsOf(pair * EndHash);
        if (!threes_.empty()) AddToThrees(pair * PairHash);
        ends_.Add(static_cast<char16_t>(pair >> 16));
    }
    /// The last three units of a longer signature: `first`, then `pair`.
    void AddEndOfLonger(char16_t first, uint32_t pair) {
        words_[WordOf(pair)] |= BitsOf(pair * EndHash);
        AddToThrees(ThreeOf(first, pair));
        ends_.Add(static_cast<char16_t>(pair >> 16));
    }
    void AddUnit(char16_t unit) {
        units_[unit / 32] |= uint32_t{1} << unit % 32;
        hasUnits_ = true;
        ends_.Add(unit);
    }
    bool HasUnits() const { return hasUnits_; }

    /// A bit for each of the `Block` units from `units` on at which a signature may end. The unit before the block is
    /// read, for the pair that ends at its first.
    uint32_t MayEndInBlock(const char16_t* units) const;

    /// The same for the first `count` units, fewer than `Block`.
    uint32_t MayEndInPart(const char16_t* units, size_t count) const;

    /// The same for each block of `count` units from `units` on, the last perhaps a part.
    void MayEndInBlocks(const char16_t* units, size_t count, uint32_t* ofBlocks) const;

    /// Of the units of a whole block that `mayEnd` names, those at which the pair is a signature, the unit is one, or
    /// the three units may end a longer one; and of those the last. The two units before the block are read. Worth
    /// its cost where many may end.
    struct Ends {
        uint32_t all;
        uint32_t ofLonger;
    };
    Ends EndIn(const char16_t* units, uint32_t mayEnd) const;

    size_t MemoryBytes() const { return (words_.size() + threes_.size()) * sizeof(uint32_t) + sizeof(units_); }

    /// The multipliers of its hashes: of the word of a pair, and of its bits; of a pair that is a signature and of
    /// three units, in the second filter; and of their bits.
    static constexpr uint32_t WordHash = 0x9e3779b1u, EndHash = 0x85ebca77u, PairHash = 0xc2b2ae3du,
                              ThreeHash = 0x27d4eb2fu, BitHash = 0x165667b1u;

private:
    size_t WordOf(uint32_t pair) const { return pair * WordHash >> shift_; }
    /// Two bits of a word, by the highest bits of a hash.
    static uint32_t BitsOf(uint32_t hash);
    static uint32_t ThreeOf(char16_t first, uint32_t pair) { return pair * ThreeHash ^ first * WordHash; }
    void AddToThrees(uint32_t key) { threes_[key >> threeShift_] |= BitsOf(key * BitHash); }
    uint32_t IsInThrees(uint32_t key) const { return HasBoth(threes_[key >> threeShift_], BitsOf(key * BitHash)); }

    static uint32_t PairAt(const char16_t* unit) {
        uint32_t pair;
        std::memcpy(&pair, unit - 1, sizeof pair);
        static_assert(std::endian::native == std::endian::little);
        return pair;
    }
    static uint32_t HasBoth(uint32_t word, uint32_t bits) { return (word & bits) == bits; }

    uint32_t MayEndAt(const char16_t* unit) const;

    std::vector<uint32_t> words_;
    unsigned shift_ = 32;
    /// The ends of longer signatures, and the pairs that are signatures; empty where no signature is longer than two
    /// units.
    std::vector<uint32_t> threes_;
    unsigned threeShift_ = 32;
    std::array<uint32_t, 65536 / 32> units_{};
    bool hasUnits_ = false;
    UnitRange ends_;  ///< Of the units at which a pair or a unit has been added.
    bool hasVectors_ = false;
};

}  // namespace wd::services::key_word_control::signature_tree
