#pragma once
// The JSON form of the saved record and the configuration tables. Each record lists its keys once,
//
//   template <typename V> void Visit(V& v) {
//       v.Property("IconName", [&] { return IconName(); });   // read-only: written, never read
//       v("ModID", ModID);                                      // a field: written and read
//   }
//
// and the writer and the reader below walk that list. Reading matches keys by name in any order,
// ignores unknown keys and the keys of read-only properties, and leaves a field whose key is
// missing as the record was constructed. Null clears a string (an optional one becomes absent)
// and leaves any other field as constructed; a value of the wrong JSON type fails with the JSON
// pointer of the value. Included by the .cpp files of the records only.
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#elif defined(__ARM_NEON)
#define RAPIDJSON_NEON
#endif
#define RAPIDJSON_HAS_STDSTRING 1
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/base/dict.h"
#include "platform/base/shared_text.h"
#include "platform/scene/reflect.h"

namespace record_json {

// A text that is not JSON, or a value of the wrong type: `where` says where ("line 3, column 7"
// or a JSON pointer such as "/AllMods/m1/IconRes").
class RecordError : public std::runtime_error {
public:
    RecordError(std::string where, const std::string& expected)
        : std::runtime_error(where + ": " + expected), where_(std::move(where)) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

// "line L, column C" of a byte offset (both counted from 1).
std::string LineAndColumn(std::string_view text, size_t offset);

// Where a value sits, kept as a chain on the stack and spelled out only on failure.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
    std::string Pointer() const;
    [[noreturn]] void Fail(const std::string& expected) const;
};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

template <typename T, typename = void> struct IsRecord : std::false_type {};
struct NullVisitor {
    template <typename F> void operator()(const char*, F&) {}
    template <typename F> void Property(const char*, F&&) {}
};
template <typename T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().Visit(std::declval<NullVisitor&>()))>> : std::true_type {};

// ---- writing ----

void WriteValue(Writer& w, const std::string& s);
inline void WriteValue(Writer& w, const SharedText& s) { WriteValue(w, s.str()); }
void WriteValue(Writer& w, const std::optional<std::string>& s);
void WriteValue(Writer& w, bool b);
void WriteValue(Writer& w, int i);
void WriteValue(Writer& w, float f);
void WriteValue(Writer& w, const Json& scalar);
template <typename T> void WriteValue(Writer& w, const std::vector<T>& list);
template <typename T> void WriteValue(Writer& w, const Dict<T>& dict);
template <typename T, typename = std::enable_if_t<IsRecord<T>::value>> void WriteValue(Writer& w, const T& rec);

class Out {
public:
    explicit Out(Writer& w) : w_(w) {}
    template <typename T> void operator()(const char* key, const T& value) {
        w_.Key(key);
        WriteValue(w_, value);
    }
    template <typename F> void Property(const char* key, F&& get) {
        w_.Key(key);
        WriteValue(w_, get());
    }

private:
    Writer& w_;
};

template <typename T> void WriteValue(Writer& w, const std::vector<T>& list) {
    w.StartArray();
    for (const T& e : list) WriteValue(w, e);
    w.EndArray();
}
template <typename T> void WriteValue(Writer& w, const Dict<T>& dict) {
    w.StartObject();
    for (const auto& [k, v] : dict) {
        w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
        WriteValue(w, v);
    }
    w.EndObject();
}
template <typename T, typename> void WriteValue(Writer& w, const T& rec) {
    w.StartObject();
    Out out(w);
    // Visit lists the keys; the writer only reads them.
    const_cast<T&>(rec).Visit(out);
    w.EndObject();
}

// The record as compact JSON text, into `out`. The calling thread's buffer and the room `out`
// already has are used again, so a thread that writes the same large record over and over maps
// no new memory for it (unmapping tens of megabytes stalls every thread of the process).
template <typename T> void WriteInto(std::string& out, const T& rec, size_t sizeHint = 0) {
    thread_local rapidjson::StringBuffer buf;
    buf.Clear();
    if (sizeHint) buf.Reserve(sizeHint);
    Writer w(buf);
    WriteValue(w, rec);
    out.assign(buf.GetString(), buf.GetSize());
}
template <typename T> std::string Write(const T& rec, size_t sizeHint = 0) {
    std::string out;
    WriteInto(out, rec, sizeHint);
    return out;
}

// ---- reading ----

using Value = rapidjson::Value;

void ReadValue(const Value& j, std::string& out, const Path& at);
void ReadValue(const Value& j, SharedText& out, const Path& at);
void ReadValue(const Value& j, std::optional<std::string>& out, const Path& at);
void ReadValue(const Value& j, bool& out, const Path& at);
void ReadValue(const Value& j, int& out, const Path& at);
void ReadValue(const Value& j, float& out, const Path& at);
void ReadValue(const Value& j, Json& out, const Path& at);
template <typename T> void ReadValue(const Value& j, std::vector<T>& out, const Path& at);
template <typename T> void ReadValue(const Value& j, Dict<T>& out, const Path& at);
template <typename T, typename = std::enable_if_t<IsRecord<T>::value>>
void ReadValue(const Value& j, T& rec, const Path& at);

class In {
public:
    In(const Value& obj, const Path& at) : obj_(obj), at_(at) {}
    template <typename T> void operator()(const char* key, T& field) {
        auto it = obj_.FindMember(key);
        if (it == obj_.MemberEnd()) return;
        Path p{&at_, key};
        ReadValue(it->value, field, p);
    }
    template <typename F> void Property(const char*, F&&) {}

private:
    const Value& obj_;
    const Path& at_;
};

template <typename T> void ReadValue(const Value& j, std::vector<T>& out, const Path& at) {
    if (j.IsNull()) return;
    if (!j.IsArray()) at.Fail("expected a list");
    out.clear();
    out.resize(j.Size());
    for (rapidjson::SizeType i = 0; i < j.Size(); i++) {
        Path p{&at, {}, i, true};
        ReadValue(j[i], out[i], p);
    }
}
template <typename T> void ReadValue(const Value& j, Dict<T>& out, const Path& at) {
    if (j.IsNull()) return;
    if (!j.IsObject()) at.Fail("expected an object of named entries");
    out.clear();
    for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it) {
        std::string_view key(it->name.GetString(), it->name.GetStringLength());
        Path p{&at, key};
        T item{};
        ReadValue(it->value, item, p);
        out[std::string(key)] = std::move(item);
    }
}
template <typename T, typename> void ReadValue(const Value& j, T& rec, const Path& at) {
    if (j.IsNull()) return;
    if (!j.IsObject()) at.Fail("expected an object");
    In in(j, at);
    rec.Visit(in);
}

// Deepest nesting of lists and objects a text may have; records need a handful of levels.
inline constexpr int MaxDepth = 64;

// Parses a whole text; a syntax error, a number out of range or nesting deeper than MaxDepth
// fails with its line and column.
void ParseDocument(std::string_view text, rapidjson::Document& doc);

// Reads the JSON text into `out`; keys the text lacks keep the values `out` has.
template <typename T> void Read(std::string_view text, T& out) {
    rapidjson::Document doc;
    ParseDocument(text, doc);
    Path root;
    ReadValue(doc, out, root);
}

}  // namespace record_json
