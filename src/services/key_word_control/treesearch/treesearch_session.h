#pragma once

#include <memory>

#include "services/key_word_control/treesearch/treesearch_tree.h"

namespace wd::services::key_word_control {

/// The search of one or more streams of text, and what it found there: a record of each occurrence, in the order
/// found, up to `IKeyWordControlSession::MostRecordsOfAWord` of each word. One thread at a time.
class ITreesearchSession {
public:
    virtual ~ITreesearchSession() = default;

    /// The texts of one stream follow each other, so a word may begin in one text and end in the next. Raises when a
    /// word that it finds cannot be recorded.
    virtual void Search(std::u16string_view text) = 0;

    /// Ends the stream: the next text begins another, and no word is carried into it. What was found stays.
    virtual void EndStream() = 0;

    /// Appends one record for each occurrence so far, but for the first `skipped`.
    virtual void GetFoundKeyWords(size_t skipped, KeyWords& found) const = 0;
};

/// Makes sessions over one list of words, on any thread. They may outlive it.
class TreesearchSessionFactory {
public:
    /// Without words.
    TreesearchSessionFactory() = default;
    TreesearchSessionFactory(std::shared_ptr<const TreesearchTree> tree, qor::ITracer* tracer);

    std::unique_ptr<ITreesearchSession> CreateSession() const;

private:
    std::shared_ptr<const TreesearchTree> tree_;
    qor::objptr_t<qor::ITracer> tracer_;
};

}  // namespace wd::services::key_word_control
