// Rewriting the book without the records that branch deletion left unreachable.
#pragma once

#include <filesystem>
#include <functional>

#include "book/book_file.h"

namespace kelpo {

// Called once per node visited, so that the clock and the activity indicator stay alive.
using CompactionProgress = std::function<void()>;

enum class CompactionResult { Done, DamagedBook, TooLarge };

// Copies every node reachable in `old` into `fresh`, which is first rewritten with the seed.
// Seed nodes keep their indices (and take the old scores), every other node is appended in
// depth-first order: a node, its subtree, then its later siblings. `old` is only read. A link
// beyond the records or a node met again while its own copy is in progress (a loop) makes the
// whole copy fail; `fresh` is then of no use.
CompactionResult compactBook(BookStore& old, MemoryBookStore& fresh,
                             const CompactionProgress& progress = {});

// Compacts the book file at `bookPath`: the new book is written to a temporary file and
// renamed over the old one, so the file is at every moment either the old book or the whole
// new one. The book's BookLock is held throughout. 0 on success; -1 when the book cannot be
// read or is damaged (it is then left as it was); EBUSY when another writer keeps it locked;
// otherwise the failing write, flush or rename's errno.
int compactBook(const std::filesystem::path& bookPath = BOOK_FILE_NAME,
                const CompactionProgress& progress = {});

}  // namespace kelpo
