#pragma once
// Bitwise operators for an enum class whose values are flags. An enum opts in with
//   template <> inline constexpr bool kFlagEnum<Kind> = true;
// next to its definition; other enums keep the language's rules (no operators). Outside the
// engine's namespace, so that argument lookup finds them for the game's enums.
#include <type_traits>

template <class E>
inline constexpr bool kFlagEnum = false;

template <class E>
concept FlagEnum = std::is_enum_v<E> && kFlagEnum<E>;

template <FlagEnum E>
constexpr std::underlying_type_t<E> FlagBits(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

template <FlagEnum E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(FlagBits(a) | FlagBits(b));
}
template <FlagEnum E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(FlagBits(a) & FlagBits(b));
}
template <FlagEnum E>
constexpr E operator~(E a) {
    return static_cast<E>(~FlagBits(a));
}
template <FlagEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <FlagEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}

// True when `mask` holds every flag of `flags`; an empty `flags` is held by every mask.
template <FlagEnum E>
constexpr bool HasAll(E mask, E flags) {
    return (mask & flags) == flags;
}
