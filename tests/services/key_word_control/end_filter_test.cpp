#include <array>
#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "services/key_word_control/processor.h"
#include "services/key_word_control/signature_tree/end_filter.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

/// Neither way of looking at a block misses an end, and vectors pass no more than units: over lists of each size,
/// texts of units from every part of the range, with and without units that are signatures.
TEST(EndFilter, VectorsAndUnitsTellTheSameEndsAndMissNone) {
    if (!HasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    std::mt19937 random(7);
    for (const size_t pairs : {1, 100, 5'000, 200'000}) {
        for (const bool withUnits : {false, true}) {
            EndFilter byVectors(pairs), byUnits(pairs, false);
            // Units from a few hundred, so that texts hold many added pairs, and from anywhere; in every other stretch
            // only units below all those at which pairs are added, as in a text of another script.
            const auto unit = [&](size_t at) {
                if (at / 64 % 2 != 0) return static_cast<char16_t>(random() % 0xfe00);
                return static_cast<char16_t>(random() % 2 ? 0xfe00 + random() % 300 : random() % 65536);
            };
            std::vector<char16_t> text(32 * 1024 + 1);
            for (size_t at = 0; at < text.size(); ++at) text[at] = unit(at);
            std::vector<bool> isEnd(text.size());
            for (size_t added = 0; added < pairs; ++added) {
                size_t at = 1 + random() % (text.size() - 1);
                while (text[at] < 0xfe00) at = 1 + random() % (text.size() - 1);
                const bool isUnit = withUnits && added % 8 == 0;
                for (EndFilter* filter : {&byVectors, &byUnits}) {
                    isUnit ? filter->AddUnit(text[at]) : filter->AddPair(EndFilter::PairOf(text[at - 1], text[at]));
                }
                isEnd[at] = true;
            }
            size_t passed = 0;
            for (size_t block = 1; block + EndFilter::Block <= text.size(); block += EndFilter::Block) {
                // Vectors also pass over a stretch that lies below every end.
                const uint32_t ends = byVectors.MayEndInBlock(&text[block]);
                const uint32_t endsByUnits = byUnits.MayEndInBlock(&text[block]);
                ASSERT_EQ(ends & ~endsByUnits, 0u) << pairs << " pairs, block at " << block;
                ASSERT_EQ(endsByUnits, byUnits.MayEndInPart(&text[block], EndFilter::Block));
                if (block / 64 % 2 == 0 && (block + EndFilter::Block - 1) / 64 % 2 == 0) {
                    ASSERT_EQ(ends, endsByUnits) << pairs << " pairs, block at " << block;
                }
                for (size_t unit = 0; unit < EndFilter::Block; ++unit) {
                    if (isEnd[block + unit]) {
                        ASSERT_TRUE(ends >> unit & 1) << pairs << " pairs, at " << block + unit;
                    }
                }
                passed += std::popcount(ends);
            }
            // With one pair, a pair that is not it rarely passes.
            if (pairs == 1 && !withUnits) {
                EXPECT_LT(passed, 30u);
            }
        }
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
        EndFilter pair(1, byVectors), unit(1, byVectors);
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
