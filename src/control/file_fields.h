// Little-endian fields of the program's binary records, decoded by hand and bounded: a field
// that the bytes do not hold whole is left as it was.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelpo {

struct FieldReader {
    std::span<const uint8_t> in;
    std::size_t at = 0;

    bool take(std::size_t n) {
        if (at + n > in.size()) {
            at = in.size();
            return false;
        }
        at += n;
        return true;
    }
    const uint8_t* last(std::size_t n) const { return in.data() + at - n; }
    bool u8(uint8_t& v) {
        if (!take(1)) return false;
        v = *last(1);
        return true;
    }
    bool i16(int16_t& v) {
        if (!take(2)) return false;
        const uint8_t* p = last(2);
        v = int16_t(p[0] | (p[1] << 8));
        return true;
    }
    bool i32(int32_t& v) {
        if (!take(4)) return false;
        const uint8_t* p = last(4);
        v = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                    uint32_t(p[3]) << 24);
        return true;
    }
    template <std::size_t N>
    bool bytes(std::array<uint8_t, N>& v) {
        if (!take(N)) return false;
        std::memcpy(v.data(), last(N), N);
        return true;
    }
    bool raw(uint8_t* v, std::size_t n) {
        if (!take(n)) return false;
        std::memcpy(v, last(n), n);
        return true;
    }
    // A text field; one without a terminator is cut at its last byte.
    template <std::size_t N>
    bool text(std::array<char, N>& v) {
        if (!take(N)) return false;
        std::memcpy(v.data(), last(N), N);
        v[N - 1] = 0;
        return true;
    }
};

struct FieldWriter {
    std::span<uint8_t> out;
    std::size_t at = 0;

    uint8_t* next(std::size_t n) {
        uint8_t* p = out.data() + at;
        at += n;
        return p;
    }
    void u8(uint8_t v) { *next(1) = v; }
    void i16(int16_t v) {
        uint8_t* p = next(2);
        p[0] = uint8_t(v);
        p[1] = uint8_t(uint16_t(v) >> 8);
    }
    void i32(int32_t v) {
        uint8_t* p = next(4);
        for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
    }
    template <std::size_t N>
    void bytes(const std::array<uint8_t, N>& v) {
        std::memcpy(next(N), v.data(), N);
    }
    void raw(const uint8_t* v, std::size_t n) { std::memcpy(next(n), v, n); }
    // The bytes after the terminator are written as 0.
    template <std::size_t N>
    void text(const std::array<char, N>& v) {
        uint8_t* p = next(N);
        std::size_t i = 0;
        for (; i + 1 < N && v[i]; ++i) p[i] = uint8_t(v[i]);
        for (; i < N; ++i) p[i] = 0;
    }
};

// No square holds both colours.
inline bool rowsAreSound(const uint8_t* rows) {
    for (int r = 0; r < 8; ++r)
        if (rows[2 * r] & rows[2 * r + 1]) return false;
    return true;
}

}  // namespace kelpo
