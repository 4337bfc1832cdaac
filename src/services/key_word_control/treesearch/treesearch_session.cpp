#include "services/key_word_control/treesearch/treesearch_session.h"

#include "qor/rtl/error_handling.h"
#include "qor/trace.h"

namespace wd::services::key_word_control {
namespace {

using signature_tree::LiteralTable;

class DummyTreesearchSession final : public ITreesearchSession {
public:
    void Search(std::u16string_view) override {}
    void GetFoundKeyWords(size_t, KeyWords&) const override {}
};

class TreesearchSession final : public ITreesearchSession {
public:
    TreesearchSession(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
        : tree_(std::move(tree)), tracer_(tracer) {}

    void Search(std::u16string_view text) override {
        if (text.empty()) return;
        for (const auto& hit : tree_->GetLiteralTable().Search(state_, text)) RecordFound(hit.id);
    }

    void GetFoundKeyWords(size_t skipped, KeyWords& found) const override {
        for (size_t i = skipped; i < foundIds_.size(); ++i) found.push_back(tree_->GetKeyWord(foundIds_[i]));
    }

private:
    void RecordFound(uint32_t id) noexcept {
        qor::Boundary(tracer_.get(), [&] { foundIds_.push_back(id); });
    }

    const std::shared_ptr<const TreesearchTree> tree_;
    const qor::objptr_t<qor::ITracer> tracer_;
    LiteralTable::State state_ = LiteralTable::Start;  ///< Carries a word that is cut between two texts.
    std::vector<uint32_t> foundIds_;
};

}  // namespace

TreesearchSessionFactory::TreesearchSessionFactory(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
    : tree_(std::move(tree)), tracer_(tracer) {}

std::unique_ptr<ITreesearchSession> TreesearchSessionFactory::CreateSession() const {
    if (!tree_ || tree_->IsEmpty()) return std::make_unique<DummyTreesearchSession>();
    return std::make_unique<TreesearchSession>(tree_, tracer_.get());
}

}  // namespace wd::services::key_word_control
