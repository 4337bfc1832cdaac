#include "services/key_word_control/treesearch/treesearch_session.h"

#include "qor/rtl/error_handling.h"
#include "qor/trace.h"

namespace wd::services::key_word_control {
namespace {

using signature_tree::LiteralTable;

class DummyTreesearchSession final : public ITreesearchSession {
public:
    void Search(std::u16string) override {}
    void GetFoundKeyWords(size_t, KeyWords&) const override {}
};

/// Keeps what is found; the two classes below do the finding.
class TreesearchSession : public ITreesearchSession {
public:
    TreesearchSession(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
        : tree_(std::move(tree)), tracer_(tracer) {}

    void Search(std::u16string text) final {
        if (!text.empty()) SearchBytes(BytesOf(ToLowerCase(std::move(text))));
    }

    void GetFoundKeyWords(size_t skipped, KeyWords& found) const final {
        for (size_t i = skipped; i < foundIds_.size(); ++i) found.push_back(tree_->GetKeyWord(foundIds_[i]));
    }

protected:
    const TreesearchTree& Tree() const { return *tree_; }
    qor::ITracer* Tracer() const { return tracer_.get(); }

    /// `offset` is that of either end of the match. Bytes that straddle the code units spell no word of the text.
    void RecordFound(uint32_t id, uint64_t offset) noexcept {
        if (offset % sizeof(char16_t) == 0) qor::Boundary(Tracer(), [&] { foundIds_.push_back(id); });
    }

private:
    virtual void SearchBytes(qor::ByteRange bytes) = 0;

    const std::shared_ptr<const TreesearchTree> tree_;
    const qor::objptr_t<qor::ITracer> tracer_;
    std::vector<uint32_t> foundIds_;
};

class LiteralTableSession final : public TreesearchSession {
public:
    using TreesearchSession::TreesearchSession;

private:
    void SearchBytes(qor::ByteRange bytes) override {
        for (const auto& [id, end] : Tree().GetLiteralTable()->Search(state_, bytes)) RecordFound(id, end);
    }

    LiteralTable::State state_ = LiteralTable::Start;
};

class SearcherSession final : public TreesearchSession {
public:
    using TreesearchSession::TreesearchSession;

private:
    void SearchBytes(qor::ByteRange bytes) override {
        const auto size = static_cast<uint32_t>(bytes.size());
        const auto result = TreeSearchData(searcher_.get(), bytes.first, size, size, OnSignatureFound, this);
        if (qor::Succeeded(result)) return;
        QOR_TRACE(Tracer(), qor::TraceLevel::Error) << "TreeSearchData failed: " << result;
        throw qor::CheckFailedException();
    }

    /// Goes by `offset`, not by the start in the stream, which a failed search may have left in mid-unit.
    static qor::ResultCode OnSignatureFound(void* session, uint32_t id, int32_t offset, uint64_t, uint32_t) {
        static_cast<SearcherSession*>(session)->RecordFound(id, static_cast<uint64_t>(offset));
        return qor::result::Ok;
    }

    const TreesearchTree::Searcher searcher_ = Tree().CreateSearcherContext();
};

}  // namespace

TreesearchSessionFactory::TreesearchSessionFactory(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer)
    : tree_(std::move(tree)), tracer_(tracer) {}

std::unique_ptr<ITreesearchSession> TreesearchSessionFactory::CreateSession() const {
    if (!tree_ || tree_->IsEmpty()) return std::make_unique<DummyTreesearchSession>();
    if (tree_->GetLiteralTable()) return std::make_unique<LiteralTableSession>(tree_, tracer_.get());
    return std::make_unique<SearcherSession>(tree_, tracer_.get());
}

}  // namespace wd::services::key_word_control
