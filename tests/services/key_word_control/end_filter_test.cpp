#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "services/key_word_control/processor.h"
#include "services/key_word_control/signature_tree/end_filter.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

/// Both ways of looking at a block tell the same ends, and neither misses one: over lists of each size, texts of
/// units from every part of the range, with and without units that are signatures.
TEST(EndFilter, VectorsAndUnitsTellTheSameEndsAndMissNone) {
    if (!HasAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    std::mt19937 random(7);
    for (const size_t pairs : {1, 100, 5'000, 200'000}) {
        for (const bool withUnits : {false, true}) {
            EndFilter byVectors(pairs), byUnits(pairs, false);
            // Units from a few hundred, so that texts hold many added pairs, and from anywhere.
            const auto unit = [&] {
                return static_cast<char16_t>(random() % 2 ? 0xfe00 + random() % 300 : random() % 65536);
            };
            std::vector<char16_t> text(32 * 1024 + 1);
            for (char16_t& each : text) each = unit();
            std::vector<bool> isEnd(text.size());
            for (size_t added = 0; added < pairs; ++added) {
                const size_t at = 1 + random() % (text.size() - 1);
                const bool isUnit = withUnits && added % 8 == 0;
                for (EndFilter* filter : {&byVectors, &byUnits}) {
                    isUnit ? filter->AddUnit(text[at]) : filter->AddPair(EndFilter::PairOf(text[at - 1], text[at]));
                }
                isEnd[at] = true;
            }
            size_t passed = 0;
            for (size_t block = 1; block + EndFilter::Block <= text.size(); block += EndFilter::Block) {
                const uint32_t ends = byVectors.MayEndInBlock(&text[block]);
                ASSERT_EQ(ends, byUnits.MayEndInBlock(&text[block])) << pairs << " pairs, block at " << block;
                ASSERT_EQ(ends, byUnits.MayEndInPart(&text[block], EndFilter::Block));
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

}  // namespace
}  // namespace wd::services::key_word_control::signature_tree
