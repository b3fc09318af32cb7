#pragma once
// Enumeration values stored as text: written as the value's name, read without regard to case
// (a decimal number names the value with that number), falling back when the text names nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/reflect.h"

// The value's name as registered (the names are made once, with the table); empty when unnamed.
template <typename E> const std::string& EnumName(E value) {
    static_assert(reflect::EnumTraits<E>::registered, "enumeration without REFLECT_ENUM");
    static const std::string unnamed;
    const reflect::EnumTable& t = reflect::EnumTraits<E>::Table();
    for (size_t i = 0; i < t.values.size() && i < t.names.size(); i++)
        if (t.values[i] == static_cast<long long>(value)) return t.names[i];
    return unnamed;
}

// The value named by `text`, or none when the text names no value of E.
template <typename E> std::optional<E> TryParseEnum(std::string_view text) {
    static_assert(reflect::EnumTraits<E>::registered, "enumeration without REFLECT_ENUM");
    const reflect::EnumTable& t = reflect::EnumTraits<E>::Table();
    long long v = 0;
    if (t.Parse(text, v)) return static_cast<E>(v);
    if (text.empty() || text.size() > 18) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long long n = 0;
    for (; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    if (text[0] == '-') n = -n;
    for (long long known : t.values)
        if (known == n) return static_cast<E>(n);
    return std::nullopt;
}

// The value named by `text`, or `fallback` (the enumeration's NONE where it has one).
template <typename E> E ParseEnum(std::string_view text, E fallback) {
    return TryParseEnum<E>(text).value_or(fallback);
}
