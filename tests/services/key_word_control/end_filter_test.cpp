#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "services/key_word_control/signature_tree/end_filter.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

/// Neither way of looking at a block misses an end, and vectors pass no more than units: over lists of each size,
/// texts of units from every part of the range, with and without units that are signatures, and with pairs that are
/// signatures and that end longer ones. Neither way of telling the ends of a block among those that may end misses one
/// either, and both tell the same. A processor without AVX2 looks by units both ways, and still misses none.
TEST(EndFilter, VectorsAndUnitsTellTheSameEndsAndMissNone) {
    std::mt19937 random(7);
    for (const size_t pairs : {1, 100, 5'000, 200'000}) {
        for (const bool withUnits : {false, true}) {
            EndFilter byVectors(pairs, pairs), byUnits(pairs, pairs, false);
            // Units from a few hundred, so that texts hold many added pairs, and from anywhere; in every other stretch
            // only units below all those at which pairs are added, as in a text of another script.
            const auto unit = [&](size_t at) {
                if (at / 64 % 2 != 0) return static_cast<char16_t>(random() % 0xfe00);
                return static_cast<char16_t>(random() % 2 ? 0xfe00 + random() % 300 : random() % 65536);
            };
            std::vector<char16_t> text(32 * 1024 + 2);
            for (size_t at = 0; at < text.size(); ++at) text[at] = unit(at);
            // What ends at each unit: a signature of one unit, of two, or a longer one.
            enum End : uint8_t { None, Unit, Pair, Longer };
            std::vector<End> ends(text.size(), None);
            for (size_t added = 0; added < pairs; ++added) {
                size_t at = 2 + random() % (text.size() - 2);
                while (text[at] < 0xfe00) at = 2 + random() % (text.size() - 2);
                const End end = withUnits && added % 8 == 0 ? Unit : added % 2 ? Pair : Longer;
                for (EndFilter* filter : {&byVectors, &byUnits}) {
                    const uint32_t pair = EndFilter::PairOf(text[at - 1], text[at]);
                    end == Unit   ? filter->AddUnit(text[at])
                    : end == Pair ? filter->AddPair(pair)
                                  : filter->AddEndOfLonger(text[at - 2], pair);
                }
                ends[at] = end;
            }
            size_t passed = 0;
            for (size_t block = 2; block + EndFilter::Block <= text.size(); block += EndFilter::Block) {
                // Vectors also pass over a stretch that lies below every end.
                const uint32_t mayEnd = byVectors.MayEndInBlock(&text[block]);
                const uint32_t mayEndByUnits = byUnits.MayEndInBlock(&text[block]);
                ASSERT_EQ(mayEnd & ~mayEndByUnits, 0u) << pairs << " pairs, block at " << block;
                ASSERT_EQ(mayEndByUnits, byUnits.MayEndInPart(&text[block], EndFilter::Block));
                if (block / 64 % 2 == 0 && (block + EndFilter::Block - 1) / 64 % 2 == 0) {
                    ASSERT_EQ(mayEnd, mayEndByUnits) << pairs << " pairs, block at " << block;
                }
                const EndFilter::Ends endIn = byVectors.EndIn(&text[block], mayEnd);
                const EndFilter::Ends endInByUnits = byUnits.EndIn(&text[block], mayEnd);
                ASSERT_EQ(endIn.all, endInByUnits.all) << pairs << " pairs, block at " << block;
                ASSERT_EQ(endIn.ofLonger, endInByUnits.ofLonger) << pairs << " pairs, block at " << block;
                ASSERT_EQ(endIn.all & ~mayEnd, 0u);
                ASSERT_EQ(endIn.ofLonger & ~endIn.all, 0u);
                for (size_t unit = 0; unit < EndFilter::Block; ++unit) {
                    const End end = ends[block + unit];
                    if (end == None) continue;
                    ASSERT_TRUE(mayEnd >> unit & 1) << pairs << " pairs, at " << block + unit;
                    ASSERT_TRUE(endIn.all >> unit & 1) << pairs << " pairs, at " << block + unit;
                    if (end == Longer) {
                        ASSERT_TRUE(endIn.ofLonger >> unit & 1) << pairs << " pairs, at " << block + unit;
                    }
                }
                passed += std::popcount(mayEnd);
            }
            // With one pair, a pair that is not it rarely passes.
            if (pairs == 1 && !withUnits) {
                EXPECT_LT(passed, 30u);
            }
        }
    }
}

/// The ends of longer signatures after other units than theirs pass a block's look at its pairs, and then pass as
/// little as any three units; a pair that is a signature passes both, after any unit.
TEST(EndFilter, TellsTheEndsOfLongerSignaturesByTheirThreeUnits) {
    for (const bool byVectors : {true, false}) {
        constexpr size_t Ends = 5'000;
        EndFilter filter(2 * Ends, Ends, byVectors);
        std::mt19937 random(9);
        std::vector<uint32_t> endsOfLonger;
        for (size_t added = 0; added < Ends; ++added) {
            const auto pair = EndFilter::PairOf(static_cast<char16_t>(0x4e00 + random() % 20'000),
                                                static_cast<char16_t>(0x4e00 + random() % 20'000));
            filter.AddEndOfLonger(static_cast<char16_t>(0x4e00 + random() % 20'000), pair);
            endsOfLonger.push_back(pair);
        }
        const uint32_t signature = EndFilter::PairOf(u'a', u'b');
        filter.AddPair(signature);
        // Three units at a time, a unit at random and a pair that ends a longer signature, so that a pair ends at
        // every other unit; and the signature at the last.
        std::vector<char16_t> text(2 + 1024 * EndFilter::Block);
        for (size_t at = 2; at + 2 < text.size(); at += 3) {
            text[at] = static_cast<char16_t>(0x4e00 + random() % 20'000);
            const uint32_t pair = endsOfLonger[random() % Ends];
            std::memcpy(&text[at + 1], &pair, sizeof pair);
        }
        std::memcpy(&text[text.size() - 2], &signature, sizeof signature);
        size_t mayEnd = 0, endIn = 0;
        uint32_t last = 0;
        for (size_t block = 2; block + EndFilter::Block <= text.size(); block += EndFilter::Block) {
            const uint32_t ends = filter.MayEndInBlock(&text[block]);
            mayEnd += std::popcount(ends);
            last = filter.EndIn(&text[block], ends).all;
            endIn += std::popcount(last);
        }
        EXPECT_GT(mayEnd, text.size() / 3) << byVectors;
        EXPECT_LT(endIn, text.size() / 100) << byVectors;
        EXPECT_TRUE(last >> (EndFilter::Block - 1) & 1) << byVectors;
    }
}

/// Both ways tell each unit of a block that lies in a range, its ends included, and none other: for ranges at either
/// end of the units, within them, and of one unit.
TEST(UnitRange, VectorsAndUnitsTellTheSameUnitsInRange) {
    std::mt19937 random(8);
    const struct {
        char16_t lowest, highest;
    } ranges[] = {{0, 0x7a}, {u'A', 0x212a}, {0x4e00, 0xffff}, {0, 0xffff}, {0x430, 0x430}};
    for (const auto& [lowest, highest] : ranges) {
        UnitRange byVectors, byUnits(false);
        for (UnitRange* range : {&byVectors, &byUnits}) {
            range->Add(highest);
            range->Add(lowest);
        }
        for (int block = 0; block < 2000; ++block) {
            // Units near the ends of the range, and anywhere.
            std::array<char16_t, EndFilter::Block> units;
            for (char16_t& unit : units) {
                const int near = static_cast<int>(random() % 2 ? lowest : highest) + static_cast<int>(random() % 5) - 2;
                unit = static_cast<char16_t>(random() % 3 ? near : static_cast<int>(random() % 65536));
            }
            uint32_t expected = 0;
            for (size_t unit = 0; unit < units.size(); ++unit) {
                expected |= uint32_t{lowest <= units[unit] && units[unit] <= highest} << unit;
            }
            ASSERT_EQ(byVectors.InRange(units.data(), units.size()), expected) << int{lowest} << ".." << int{highest};
            ASSERT_EQ(byUnits.InRange(units.data(), units.size()), expected) << int{lowest} << ".." << int{highest};
            ASSERT_EQ(byVectors.InRange(units.data(), 7), expected & 0x7f) << int{lowest} << ".." << int{highest};
            uint32_t ofBlocks[2] = {};
            byVectors.InRangeOfBlocks(units.data(), units.size(), ofBlocks);
            byUnits.InRangeOfBlocks(units.data(), units.size() - 3, &ofBlocks[1]);
            ASSERT_EQ(ofBlocks[0], expected);
            ASSERT_EQ(ofBlocks[1], expected & 0x1fffffff);
        }
    }
}

/// A pair or a unit that ends at the lowest unit of all is found in a stretch of nothing else.
TEST(EndFilter, FindsAnEndAtTheLowestUnit) {
    for (const bool byVectors : {true, false}) {
        EndFilter pair(1, 0, byVectors), unit(1, 0, byVectors);
        pair.AddPair(EndFilter::PairOf(u'a', 0));
        unit.AddUnit(0);
        std::vector<char16_t> text(1 + EndFilter::Block, 0);
        text[5] = u'a';
        EXPECT_EQ(pair.MayEndInBlock(&text[1]), 1u << 5) << byVectors;
        EXPECT_EQ(unit.MayEndInBlock(&text[1]) & 0b11, 0b11u) << byVectors;
    }
}

}  // namespace
}  // namespace wd::services::key_word_control::signature_tree
