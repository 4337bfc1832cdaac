#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/result.h"

// Finds many byte patterns at once in a stream. Nothing here throws or locks: a tree is built by one thread, and may
// then be searched by any number of searchers, each used by one thread at a time.
//
// In a signature every byte stands for itself except 0x9B, which begins an element (numbers are little-endian):
//
//     9B 9B        the byte 0x9B
//     9B 00 a b    a byte x with (x & a) == b
//     9B 01 a b    a byte x with (x | a) == b
//     9B 10 a b    a byte from a to b, where a < b
//     9B 11 n:16   a gap of 0 to n bytes; an n of 0 counts as 1
//     9B 12 + 6 bytes, 9B 20 + 6 bytes, 9B 31, 9B 32    accepted, but never match

namespace wd::services::key_word_control::signature_tree {

inline constexpr auto UnknownTag = qor::ResultCode(0x800000c2);
inline constexpr auto NotInBuildingMode = qor::ResultCode(0x800000d8);

/// A length that has the bytes counted up to their terminator.
inline constexpr uint32_t NulTerminated = 0xffffffff;

/// Must outlive every context that is made with it.
struct TreeAllocator {
    void* context;
    void* (*alloc)(void* context, size_t size);
    void* (*realloc)(void* context, void* block, size_t size);
    void (*free)(void* context, void* block);
};

/// A tree, or a searcher made from one.
struct TreeContext;

/// `start` counts from the beginning of the stream, `offset` from that of the current buffer, and so may be negative.
/// `OperationCancelled` stops the search; any other result is ignored.
using TreeFoundCallback = qor::ResultCode (*)(void* context, uint32_t id, int32_t offset, uint64_t start,
                                              uint32_t length);

qor::ResultCode TreeInit(const TreeAllocator* allocator, TreeContext** tree);
qor::ResultCode TreeDone(TreeContext* tree);

/// The signature that matches exactly `raw`. `length`, if given, always gets its full length; a `bufferSize` of 0 asks
/// only for that.
qor::ResultCode TreeConvertRaw2Signature(const uint8_t* raw, uint32_t rawLength, uint8_t* buffer, uint32_t bufferSize,
                                         uint32_t* length);

/// `id` is not 0, and no searcher exists. For a pattern that is there already the answer is `Found`, and `storedId`, if
/// given, gets the id that stays in force. After any failure the tree finds what it found before.
qor::ResultCode TreeAddSignature(TreeContext* tree, const uint8_t* signature, uint32_t length, uint32_t id,
                                 uint32_t* storedId);

/// `UnknownTag` for a tree without signatures. A null `allocator` means the tree's. The tree must outlive the searcher.
qor::ResultCode TreeGetSeacherContext(const TreeContext* tree, const TreeAllocator* allocator, TreeContext** searcher);

/// Searches the next buffer of the stream and reports every match, overlapping ones too, at its last byte. No match
/// begins after the offset `startLimit`.
qor::ResultCode TreeSearchData(TreeContext* searcher, const uint8_t* data, uint32_t length, uint32_t startLimit,
                               TreeFoundCallback found, void* foundContext);

void TreeReleaseSearcherContext(TreeContext* searcher);

}  // namespace wd::services::key_word_control::signature_tree
