// The book file: 8-byte records, record 0 the header, records 1..50 the seed tree. Every reader
// here takes the file as untrusted: reads past the end fail, links are checked against the
// records present and walks along a chain stop after as many steps as there are records.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "board/position.h"

namespace kelpo {

inline constexpr const char* BOOK_FILE_NAME = "K5Albero.Dat";
constexpr int BOOK_RECORD_SIZE = 8;
constexpr uint32_t SEED_NODE_COUNT = 50;        // records 1..50 keep their indices for ever
constexpr uint32_t BOOK_LINK_LIMIT = 1u << 24;  // links are 24-bit record indices

struct BookNode {
    int16_t move = 0;      // Square in book orientation
    int16_t symmetry = 1;  // Symmetry 1..4 from the parent's orientation into the children
    int16_t score = 0;     // -128..127
    uint32_t nextSibling = 0;
    uint32_t firstChild = 0;
};

// The header uses the node layout: nextSibling holds the next free index, firstChild the root.
inline uint32_t nextFreeOf(const BookNode& header) {
    return header.nextSibling;
}
inline uint32_t rootOf(const BookNode& header) {
    return header.firstChild;
}

using BookRecord = std::array<uint8_t, BOOK_RECORD_SIZE>;
BookRecord packBookNode(const BookNode& node);
BookNode unpackBookNode(std::span<const uint8_t, BOOK_RECORD_SIZE> bytes);

// Record-at-a-time access to a book, on a file or in memory.
class BookStore {
  public:
    virtual ~BookStore() = default;
    // Complete records present; a trailing partial record does not count.
    virtual uint32_t recordCount() const = 0;
    virtual bool readRecord(uint32_t index, BookRecord& out) = 0;
    virtual bool writeRecord(uint32_t index, const BookRecord& record) = 0;
    // Everything written so far reaches the disk before anything written after; false when it
    // did not.
    virtual bool sync() { return true; }
};

// A book held as bytes: the fuzz target and the compaction build on it.
class MemoryBookStore final : public BookStore {
  public:
    MemoryBookStore() = default;
    explicit MemoryBookStore(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    uint32_t recordCount() const override;
    bool readRecord(uint32_t index, BookRecord& out) override;
    bool writeRecord(uint32_t index, const BookRecord& record) override;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

// The book file opened for one operation and closed again.
class FileBookStore final : public BookStore {
  public:
    enum class Mode { Read, Update };
    FileBookStore(const std::filesystem::path& path, Mode mode);
    ~FileBookStore() override;
    FileBookStore(const FileBookStore&) = delete;
    FileBookStore& operator=(const FileBookStore&) = delete;
    bool isOpen() const { return file_ != nullptr; }
    uint32_t recordCount() const override { return count_; }
    bool readRecord(uint32_t index, BookRecord& out) override;
    bool writeRecord(uint32_t index, const BookRecord& record) override;
    bool sync() override;
    // Flushes and closes; false when a write did not reach the file.
    bool close();

  private:
    std::FILE* file_ = nullptr;
    uint32_t count_ = 0;
    bool writeFailed_ = false;
};

// false for an index beyond the records present (the node is then left as it was).
bool readBookNode(BookStore& store, uint32_t index, BookNode& node);
bool writeBookNode(BookStore& store, uint32_t index, const BookNode& node);

// The header (next free 51, root 1) and the 50 seed nodes, every score 0.
void writeSeed(BookStore& store);
// Writes a fresh seed book at `path` through a temporary file, so that a failure never leaves
// a half-written book. An existing file is never replaced. 1 on success, 0 on failure or when
// `path` exists.
int createBookFile(const std::filesystem::path& path = BOOK_FILE_NAME);

// Where a walk along a move path ended.
struct BookWalk {
    uint32_t index = 0;    // first child of the last matched node; 0 when the path left the book
    uint32_t parent = 0;   // index of the last matched node (0, the header, for an empty path)
    BookNode node;         // the last node read
    int orientation = 1;   // Symmetry from the board into the book at `index`'s chain
    int matched = 0;       // moves of the path found
    bool damaged = false;  // a link beyond the records, a chain that loops or no header
};

// Follows `count` board moves from the root, one chain per move.
BookWalk walkBookPath(BookStore& store, std::span<const int16_t> moves, int count);

}  // namespace kelpo
