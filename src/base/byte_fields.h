// Little-endian fields of the program's binary files, decoded and encoded byte by byte (no
// record overlays), so that a field the bytes do not hold whole is never read past their end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelpo {

// Fields at a known offset. A field that the bytes do not hold whole reads as 0 and is not
// written.
constexpr uint16_t readU16(std::span<const uint8_t> b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2) return 0;
    return uint16_t(b[at] | b[at + 1] << 8);
}
constexpr int16_t readI16(std::span<const uint8_t> b, std::size_t at) {
    return int16_t(readU16(b, at));
}
constexpr uint32_t readU24(std::span<const uint8_t> b, std::size_t at) {
    if (at > b.size() || b.size() - at < 3) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16;
}
constexpr uint32_t readU32(std::span<const uint8_t> b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
constexpr int32_t readI32(std::span<const uint8_t> b, std::size_t at) {
    return int32_t(readU32(b, at));
}

constexpr void writeU16(std::span<uint8_t> b, std::size_t at, uint16_t v) {
    if (at > b.size() || b.size() - at < 2) return;
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
constexpr void writeI16(std::span<uint8_t> b, std::size_t at, int16_t v) {
    writeU16(b, at, uint16_t(v));
}
constexpr void writeU24(std::span<uint8_t> b, std::size_t at, uint32_t v) {
    if (at > b.size() || b.size() - at < 3) return;
    for (std::size_t i = 0; i < 3; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
constexpr void writeU32(std::span<uint8_t> b, std::size_t at, uint32_t v) {
    if (at > b.size() || b.size() - at < 4) return;
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
constexpr void writeI32(std::span<uint8_t> b, std::size_t at, int32_t v) {
    writeU32(b, at, uint32_t(v));
}

// Fields one after another, as records are laid out. A field that the bytes do not hold whole
// is left as it was, and so is every field after it.
struct FieldReader {
    std::span<const uint8_t> in;
    std::size_t at = 0;

    bool take(std::size_t n) {
        if (at > in.size() || in.size() - at < n) {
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
        v = readI16(in, at - 2);
        return true;
    }
    bool i32(int32_t& v) {
        if (!take(4)) return false;
        v = readI32(in, at - 4);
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

// The writer's record is sized for what it writes; a field past its end is dropped.
struct FieldWriter {
    std::span<uint8_t> out;
    std::size_t at = 0;

    // Where the next n bytes go, or nullptr when the record has no room for them.
    uint8_t* next(std::size_t n) {
        if (at > out.size() || out.size() - at < n) {
            at = out.size();
            return nullptr;
        }
        uint8_t* p = out.data() + at;
        at += n;
        return p;
    }
    void u8(uint8_t v) {
        if (uint8_t* p = next(1)) *p = v;
    }
    void i16(int16_t v) {
        if (next(2)) writeI16(out, at - 2, v);
    }
    void i32(int32_t v) {
        if (next(4)) writeI32(out, at - 4, v);
    }
    template <std::size_t N>
    void bytes(const std::array<uint8_t, N>& v) {
        if (uint8_t* p = next(N)) std::memcpy(p, v.data(), N);
    }
    void raw(const uint8_t* v, std::size_t n) {
        if (uint8_t* p = next(n)) std::memcpy(p, v, n);
    }
    // The bytes after the terminator are written as 0.
    template <std::size_t N>
    void text(const std::array<char, N>& v) {
        uint8_t* p = next(N);
        if (!p) return;
        std::size_t i = 0;
        for (; i + 1 < N && v[i]; ++i) p[i] = uint8_t(v[i]);
        for (; i < N; ++i) p[i] = 0;
    }
};

}  // namespace kelpo
