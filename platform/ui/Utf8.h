#pragma once
// Small UTF-8 helpers for text and text entry.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf8 {

inline bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte length of the character starting with lead byte c (1 for a stray byte).
inline std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

inline std::size_t Next(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    std::size_t n = i + SequenceLength(static_cast<unsigned char>(s[i]));
    return n > s.size() ? s.size() : n;
}

inline std::size_t Prev(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

inline std::size_t Count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = Next(s, i))
        ++n;
    return n;
}

// Byte offset of the character with the given index (clamped to the end).
inline std::size_t OffsetOf(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        i = Next(s, i);
        --index;
    }
    return i;
}

// The code point at byte i (U+FFFD for broken sequences).
inline char32_t Decode(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    std::size_t len = SequenceLength(b(i));
    if (i + len > s.size()) return 0xFFFD;
    if (len == 1) return b(i) < 0x80 ? b(i) : 0xFFFD;
    char32_t c = b(i) & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        if (!IsContinuation(b(i + k))) return 0xFFFD;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    return c;
}

}  // namespace eng::utf8
