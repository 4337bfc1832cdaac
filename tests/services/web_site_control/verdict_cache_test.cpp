/*
 * Compares the verdict cache with a plain list that runs from the most to the least recently used
 * entry. Random additions and lookups go to both, and each lookup must agree. A second test
 * settles which entry goes when ages are equal.
 */
#include <list>
#include <random>

#include "services/web_site_control/verdict_cache.h"
#include "tests/support/web_site_test.h"

namespace tests {
namespace {

using namespace std::chrono_literals;
using namespace wd::services::web_site_control;

using VerdictCacheTest = HostTest;

Verdict Marked(CategoryId mark) {
    return {RecommendedAction::Deny, VerdictReason::Categories, {{CategoryReason::Cloud, mark}}, true};
}

TEST_F(VerdictCacheTest, BehavesLikeAListOfTheMostRecentlyUsed) {
    // Keys are compared as they are: a trailing slash or a capital letter makes another entry.
    const qor::String urls[] = {"http://a.test", "http://a.test/", "http://A.test/", "b", "c", ""};
    std::mt19937 random(1);
    for (const uint32_t size : {0, 1, 2, 4}) {
        VerdictCache cache(size);
        std::list<std::pair<qor::String, Verdict>> model;
        for (uint32_t step = 0; step < 500; ++step) {
            // Gives each step its own time, so no two entries are equally old.
            host.clock.Advance(1ms);
            const qor::String& url = urls[random() % std::size(urls)];
            const auto known = std::ranges::find(model, url, [](const auto& entry) { return entry.first; });
            const bool isKnown = known != model.end();
            if (isKnown) model.splice(model.begin(), model, known);

            if (random() % 2) {
                cache.Add(url, Marked(step));
                // Adding a known address renews its age but keeps the old verdict.
                if (!isKnown) model.emplace_front(url, Marked(step));
                // A size of 0 still holds one entry.
                if (model.size() > std::max(size, 1u)) model.pop_back();
            } else {
                Verdict found;
                ASSERT_EQ(cache.Find(url, found), isKnown) << "size " << size << ", step " << step;
                ASSERT_EQ(found, isKnown ? model.front().second : Verdict());
            }
            if (step % 100 == 0) cache.Clear(), model.clear();
        }
    }
}

TEST_F(VerdictCacheTest, OfEquallyOldEntriesForgetsTheFirstInSignedByteOrder) {
    VerdictCache cache(2);
    // The clock stands still, so the bytes decide: 0xC3 is -61 as a signed char and sorts before
    // "a", which is 97.
    for (const char* url : {"a", "\xc3\xa9", "b"}) cache.Add(url, Marked(1));

    Verdict found;
    EXPECT_TRUE(cache.Find("a", found));
    EXPECT_FALSE(cache.Find("\xc3\xa9", found));
}

}  // namespace
}  // namespace tests
