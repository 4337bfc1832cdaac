#include "services/key_word_control/treesearch/treesearch_session.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "qor/trace.h"

namespace wd::services::key_word_control {
namespace {

using signature_tree::LiteralTable;

class DummyTreesearchSession final : public ITreesearchSession {
public:
    void Search(std::u16string_view) override {}
    void EndStream() override {}
    void GetFoundKeyWords(size_t, KeyWords&) const override {}
};

class TreesearchSession final : public ITreesearchSession {
public:
    TreesearchSession(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
        : tree_(std::move(tree)), tracer_(tracer) {}

    void Search(std::u16string_view text) override {
        // The hits of a text are asked for a slice at a time, so that however often its words occur in it, they
        // take no more room than those of one slice.
        for (size_t at = 0; at < text.size(); at += SliceUnits) {
            for (const auto& hit : tree_->GetLiteralTable().Search(state_, text.substr(at, SliceUnits))) {
                RecordFound(hit.id);
            }
        }
    }

    void EndStream() override { state_ = LiteralTable::Start; }

    void GetFoundKeyWords(size_t skipped, KeyWords& found) const override {
        if (skipped < foundIds_.size()) found.reserve(found.size() + foundIds_.size() - skipped);
        for (size_t i = skipped; i < foundIds_.size(); ++i) found.push_back(tree_->GetKeyWord(foundIds_[i]));
    }

private:
    static constexpr size_t SliceUnits = 16 * 1024;
    static constexpr uint32_t MostRecords = IKeyWordControlSession::MostRecordsOfAWord;
    static_assert(MostRecords <= UINT8_MAX, "the records of a word are counted in a byte");

    /// A word found that cannot be recorded fails the search: dropped, it would pass unseen.
    void RecordFound(uint32_t id) {
        if (id >= recordsOfWord_.size()) recordsOfWord_.resize(id + 1);
        uint8_t& records = recordsOfWord_[id];
        if (records == MostRecords) return TracePassedOver(id);
        foundIds_.push_back(id);
        ++records;
    }

    void TracePassedOver(uint32_t id) {
        if (std::exchange(isPassingOver_, true)) return;
        QOR_TRACE(tracer_.get(), qor::TraceLevel::Progress)
            << "Key word " << id << " found " << MostRecords
            << " times: later occurrences of a word found so often are not recorded";
    }

    const std::shared_ptr<const TreesearchTree> tree_;
    const qor::objptr_t<qor::ITracer> tracer_;
    LiteralTable::State state_ = LiteralTable::Start;  ///< Carries a word that is cut between two texts.
    std::vector<uint32_t> foundIds_;
    /// By id, as far as the highest id found: a text that holds many words looks one up at each of them.
    std::vector<uint8_t> recordsOfWord_;
    bool isPassingOver_ = false;  ///< Whether an occurrence has been passed over, which is traced the first time.
};

}  // namespace

TreesearchSessionFactory::TreesearchSessionFactory(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
    : tree_(std::move(tree)), tracer_(tracer) {}

std::unique_ptr<ITreesearchSession> TreesearchSessionFactory::CreateSession() const {
    if (!tree_ || tree_->IsEmpty()) return std::make_unique<DummyTreesearchSession>();
    return std::make_unique<TreesearchSession>(tree_, tracer_.get());
}

}  // namespace wd::services::key_word_control
