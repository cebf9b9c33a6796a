/*
 * Converts book nodes to and from packed 8-byte records and keeps those records in a byte vector
 * or a stdio file. The seed writer and the path walk reach the records through readBookNode and
 * writeBookNode on the BookStore interface, so the same code runs on memory and on disk. A link of
 * 0 means "none", which works because record 0 is the header and never a child or sibling. Both
 * stores refuse indices a 24-bit link could not name.
 */
#include "book/book_file.h"

#include <unistd.h>

#include <string>

#include "base/byte_fields.h"
#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/symmetry.h"
#include "book/book_seed.h"

namespace kelpo {

// Move and symmetry share the first byte: move 19 with symmetry 2 gives 19 << 2 | 1 = 77, and
// unpacking takes 77 >> 2 = 19 and (77 & 3) + 1 = 2. Values outside 0..63 and 1..4 are masked, not
// rejected.
BookRecord packBookNode(const BookNode& node) {
    BookRecord r{};
    r[0] = uint8_t(((node.move & 63) << 2) | ((node.symmetry - 1) & 3));
    r[1] = uint8_t(node.score & 0xFF);
    writeU24(r, 2, node.nextSibling);
    writeU24(r, 5, node.firstChild);
    return r;
}

BookNode unpackBookNode(std::span<const uint8_t, BOOK_RECORD_SIZE> b) {
    BookNode n;
    n.move = int16_t(b[0] >> 2);
    n.symmetry = int16_t((b[0] & 3) + 1);
    // The step through int8_t restores the sign: a stored 0xFD becomes -3, not 253.
    n.score = int16_t(int8_t(b[1]));
    n.nextSibling = readU24(b, 2);
    n.firstChild = readU24(b, 5);
    return n;
}

uint32_t MemoryBookStore::recordCount() const {
    return uint32_t(bytes_.size() / BOOK_RECORD_SIZE);
}

bool MemoryBookStore::readRecord(uint32_t index, BookRecord& out) {
    if (index >= recordCount()) return false;
    const std::size_t at = std::size_t(index) * BOOK_RECORD_SIZE;
    for (int i = 0; i < BOOK_RECORD_SIZE; ++i) out[i] = bytes_[at + i];
    return true;
}

bool MemoryBookStore::writeRecord(uint32_t index, const BookRecord& record) {
    if (index >= BOOK_LINK_LIMIT) return false;
    const std::size_t at = std::size_t(index) * BOOK_RECORD_SIZE;
    // Writing past the end fills the gap with zero bytes, which unpack as move 0, symmetry 1,
    // score 0 and no links.
    if (bytes_.size() < at + BOOK_RECORD_SIZE) bytes_.resize(at + BOOK_RECORD_SIZE, 0);
    for (int i = 0; i < BOOK_RECORD_SIZE; ++i) bytes_[at + i] = record[i];
    return true;
}

FileBookStore::FileBookStore(const std::filesystem::path& path, Mode mode) {
    // A directory, a device or a pipe under the book's name is no book (a pipe would block).
    file_ = openRegularFile(path, mode == Mode::Update);
    // With no file, or when its size cannot be found, count_ stays 0, so every read fails.
    if (!file_) return;
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long size = std::ftell(file_);
        // The cap keeps the count within what a link can address; the division drops a partial
        // last record, so 20 bytes count as 2 records.
        const long limit = long(BOOK_LINK_LIMIT) * BOOK_RECORD_SIZE;
        if (size > 0) count_ = uint32_t((size < limit ? size : limit) / BOOK_RECORD_SIZE);
    }
}

FileBookStore::~FileBookStore() {
    close();
}

bool FileBookStore::readRecord(uint32_t index, BookRecord& out) {
    if (!file_ || index >= count_) return false;
    // Seeking before each transfer also meets the C rule that an update stream must be
    // repositioned when it switches between reading and writing.
    if (std::fseek(file_, long(index) * BOOK_RECORD_SIZE, SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), file_) == out.size();
}

bool FileBookStore::writeRecord(uint32_t index, const BookRecord& record) {
    if (!file_ || index >= BOOK_LINK_LIMIT) return false;
    // A record written past the end would leave a gap of garbage records.
    // Flushed at once, so that a failure is the failure of this write and the records reach
    // the file in the order they are written.
    if (index > count_ || std::fseek(file_, long(index) * BOOK_RECORD_SIZE, SEEK_SET) != 0 ||
        std::fwrite(record.data(), 1, record.size(), file_) != record.size() ||
        std::fflush(file_) != 0) {
        // The flag is never cleared: after one failed write, sync() and close() report failure
        // even if later writes succeed.
        writeFailed_ = true;
        return false;
    }
    // Only an append grows the count; overwriting a present record leaves it alone.
    if (index == count_) ++count_;
    return true;
}

bool FileBookStore::sync() {
    if (!file_ || writeFailed_) return false;
    // fflush hands stdio's buffer to the system and fsync then pushes it to the disk, so the order
    // matters.
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

bool FileBookStore::close() {
    if (!file_) return !writeFailed_;
    // fclose stands first in the condition so that the file is closed even after a failed write.
    const bool ok = std::fclose(file_) == 0 && !writeFailed_;
    file_ = nullptr;
    return ok;
}

bool readBookNode(BookStore& store, uint32_t index, BookNode& node) {
    BookRecord r;
    if (!store.readRecord(index, r)) return false;
    node = unpackBookNode(r);
    return true;
}

bool writeBookNode(BookStore& store, uint32_t index, const BookNode& node) {
    return store.writeRecord(index, packBookNode(node));
}

void writeSeed(BookStore& store) {
    BookNode header;
    header.move = 0;
    header.symmetry = 1;
    header.nextSibling = SEED_NODE_COUNT + 1;
    header.firstChild = 1;
    writeBookNode(store, 0, header);
    // Entry i becomes record i + 1, after the header. The table's links are copied unchanged, so
    // they must already be record indices.
    for (uint32_t i = 0; i < SEED_NODE_COUNT; ++i) {
        BookNode n;
        n.move = BOOK_SEED[i].move;
        n.symmetry = BOOK_SEED[i].symmetry;
        n.nextSibling = BOOK_SEED[i].nextSibling;
        n.firstChild = BOOK_SEED[i].firstChild;
        writeBookNode(store, i + 1, n);
    }
}

int createBookFile(const std::filesystem::path& path) {
    MemoryBookStore seed;
    writeSeed(seed);
    // An existing book, even one that does not open, is the user's and is never replaced by the
    // seed.
    return createFileOnce(path, seed.bytes()) ? 1 : 0;
}

BookWalk walkBookPath(BookStore& store, std::span<const int16_t> moves, int count) {
    BookWalk w;
    // A count that does not fit the moves is walked as an empty path, which ends at the root
    // chain.
    if (count < 0 || std::size_t(count) > moves.size()) count = 0;
    BookNode header;
    if (!readBookNode(store, 0, header)) {
        w.damaged = true;
        return w;
    }
    w.node = header;
    uint32_t index = rootOf(header);
    const uint32_t records = store.recordCount();
    uint32_t steps = 0;  // along the current chain; more than the records means a loop
    while (index != 0 && w.matched < count) {
        BookNode n;
        if (++steps > records || !readBookNode(store, index, n)) {
            w.damaged = true;
            index = 0;
            break;
        }
        w.node = n;
        // One orientation serves a whole sibling chain; the matched node's symmetry is composed in
        // only for the chain of its children.
        if (applySymmetry(w.orientation, moves[w.matched]) == n.move) {
            w.parent = index;
            w.orientation = composeSymmetry(w.orientation, n.symmetry);
            ++w.matched;
            index = n.firstChild;
            // The limit is per chain, so it starts again at each level; the depth is already
            // bounded by count.
            steps = 0;
        } else {
            index = n.nextSibling;
        }
    }
    // The index is also 0 when the whole path matched but its last node has no children; matched
    // == count tells that case from a path that left the book.
    w.index = w.matched == count ? index : 0;
    return w;
}

}  // namespace kelpo
