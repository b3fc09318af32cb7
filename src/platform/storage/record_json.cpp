/*
 * Parses record text into a rapidjson document and moves single values between JSON and C++ types.
 * ParseDocument sends the reader's events through Builder, which limits nesting and converts
 * numbers, and from there into the document. The ReadValue overloads then copy values out, with a
 * Path that tells where a wrong type was found. Both stages throw RecordError, the parser with
 * line and column and the readers with a JSON pointer. The WriteValue overloads cover the way
 * back.
 */
#include "platform/storage/record_json.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include "platform/base/text.h"

namespace record_json {

std::string LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); i++) {
        if (text[i] == '\n') {
            line++;
            column = 1;
        } else {
            column++;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Walks from this link up to the root, then writes the names in reverse. The root has no parent
// and adds no name: key "items", index 2, key "a/b" gives "/items/2/a~1b".
std::string Path::Pointer() const {
    std::vector<const Path*> chain;
    for (const Path* p = this; p && p->parent; p = p->parent) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        if ((*it)->isIndex) {
            out += std::to_string((*it)->index);
            continue;
        }
        // JSON pointer escapes: "~" as "~0", "/" as "~1".
        for (char c : (*it)->key) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out.empty() ? "/" : out;
}

// Must not return: the bool and float readers use the value right after a failed check without
// testing again.
void Path::Fail(const std::string& expected) const { throw RecordError(Pointer(), expected); }

// ---- writing ----

void WriteValue(Writer& w, const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void WriteValue(Writer& w, const std::optional<std::string>& s) {
    // Null keeps an unset text apart from an empty one, and the optional reader turns it back into
    // unset.
    if (s) WriteValue(w, *s);
    else w.Null();
}

void WriteValue(Writer& w, bool b) { w.Bool(b); }

void WriteValue(Writer& w, int i) { w.Int(i); }

void WriteValue(Writer& w, float f) {
    // JSON has no infinities; such a value reads back as the field's constructed value.
    if (!std::isfinite(f)) {
        w.Null();
        return;
    }
    // The shortest text that reads back as the same float.
    std::string text = fmt::format("{}", f);
    // Written raw because the writer would widen the float first: 0.1f would come out as
    // 0.10000000149011612 instead of 0.1.
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

void WriteValue(Writer& w, const Json& v) {
    // Integers are tested before numbers in general, as is_number accepts both and would send
    // large integers through double. Arrays and objects are written as null.
    if (v.is_boolean()) w.Bool(v.get<bool>());
    else if (v.is_number_integer()) w.Int64(v.get<int64_t>());
    else if (v.is_number()) w.Double(v.get<double>());
    else if (v.is_string()) WriteValue(w, v.get_ref<const std::string&>());
    else w.Null();
}

// ---- reading ----

void ReadValue(const Value& j, std::string& out, const Path& at) {
    // Null empties a string, whereas the bool, int and float readers leave the field as it was.
    if (j.IsNull()) out.clear();
    else if (j.IsString()) out.assign(j.GetString(), j.GetStringLength());
    else at.Fail("expected a string");
}

void ReadValue(const Value& j, SharedText& out, const Path& at) {
    std::string text;
    ReadValue(j, text, at);
    out = std::move(text);
}

void ReadValue(const Value& j, std::optional<std::string>& out, const Path& at) {
    if (j.IsNull()) out.reset();
    else if (j.IsString()) out.emplace(j.GetString(), j.GetStringLength());
    else at.Fail("expected a string or null");
}

void ReadValue(const Value& j, bool& out, const Path& at) {
    if (j.IsNull()) return;
    if (!j.IsBool()) at.Fail("expected true or false");
    out = j.GetBool();
}

void ReadValue(const Value& j, int& out, const Path& at) {
    if (j.IsNull()) return;
    if (j.IsInt()) {
        out = j.GetInt();
        return;
    }
    // 3.0 is a whole number too.
    if (j.IsDouble()) {
        double d = j.GetDouble();
        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined. 2.5 fails the floor test and 3e9 the upper bound.
        if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) {
            out = static_cast<int>(d);
            return;
        }
    }
    at.Fail("expected a whole number");
}

void ReadValue(const Value& j, float& out, const Path& at) {
    if (j.IsNull()) return;
    if (!j.IsNumber()) at.Fail("expected a number");
    double d = j.GetDouble();
    // Halfway past the largest float rounds to infinity; anything below rounds to a float.
    if (std::fabs(d) >= 0x1.ffffffp127) at.Fail("expected a number within float range");
    out = static_cast<float>(d);
}

void ReadValue(const Value& j, Json& out, const Path& at) {
    // Whole numbers within int64 stay integers; larger ones fall through to double.
    if (j.IsNull()) out = nullptr;
    else if (j.IsBool()) out = j.GetBool();
    else if (j.IsInt64()) out = j.GetInt64();
    else if (j.IsNumber()) out = j.GetDouble();
    else if (j.IsString()) out = std::string(j.GetString(), j.GetStringLength());
    else at.Fail("expected a number, text, true, false or null");
}

namespace {
// Builds the document from the reader's events, with two checks of its own: nesting is refused
// beyond MaxDepth (so no text can exhaust the stack of anything that walks the document later),
// and numbers are converted from their text here, correctly rounded (tiny denormals included).
class Builder {
public:
    explicit Builder(rapidjson::Document& doc) : doc_(doc) {}
    // Set only when Builder itself stops the parse; ParseDocument then reports it in place of the
    // reader's general message about a stopped handler.
    std::string refusal;

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    // The depth is checked first, so a level too many is refused before the document opens it.
    bool StartObject() { return Enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return Leave() && doc_.EndObject(n); }
    bool StartArray() { return Enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return Leave() && doc_.EndArray(n); }

    // The reader delivers numbers here as text, because Parse asks for numbers as strings.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        std::string_view text(s, n);
        // Without a point or exponent the text is tried as an integer: 7 is stored as Int and
        // 5000000000 as Int64. 9223372036854775808 exceeds int64, so it goes on to the double
        // conversion below.
        if (text.find_first_of(".eE") == std::string_view::npos) {
            int64_t i = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec == std::errc() && end == text.data() + text.size())
                return i >= INT32_MIN && i <= INT32_MAX ? doc_.Int(static_cast<int>(i)) : doc_.Int64(i);
        }
        double d = 0;
        switch (ParseDouble(text, d)) {
            case NumberText::Ok: break;
            case NumberText::OutOfRange:
                // Cut to 40 characters so that a number of endless digits does not fill the
                // message.
                refusal = fmt::format("the number {} is out of range", text.substr(0, 40));
                return false;
            case NumberText::NotANumber:
                refusal = fmt::format("{} is not a number", text.substr(0, 40));
                return false;
        }
        return doc_.Double(d);
    }

private:
    bool Enter() {
        // Counts before comparing, so exactly MaxDepth open levels pass and the next is refused.
        // Returning false makes the reader stop.
        if (++depth_ <= MaxDepth) return true;
        refusal = fmt::format("nested deeper than {} levels", MaxDepth);
        return false;
    }
    bool Leave() {
        depth_--;
        return true;
    }
    rapidjson::Document& doc_;
    int depth_ = 0;
};

// A record is tens of megabytes of pictures written as digits: plain ASCII, which is valid UTF-8
// already, so only a text with other bytes pays for checking every character's encoding.
bool Ascii(std::string_view text) {
    // Gathers the bits of every byte with OR; a byte outside ASCII has its top bit set, which the
    // mask finds at the end. The order of bytes within a word does not matter.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        // memcpy reads the word from an address that need not be aligned; the loop below takes the
        // last bytes, up to seven.
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); i++) high |= uint8_t(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// The flags are a template argument because rapidjson fixes them at compile time, hence the two
// calls in ParseDocument.
template <unsigned Flags> rapidjson::ParseResult Parse(std::string_view text, Builder& builder) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    // Skips a UTF-8 byte order mark at the start, if there is one.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Reader reader;
    // The iterative mode keeps nesting off the call stack while parsing, too.
    return reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | Flags>(in, builder);
}
}  // namespace

void ParseDocument(std::string_view text, rapidjson::Document& doc) {
    Builder builder(doc);
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&) {
        result = Ascii(text) ? Parse<0>(text, builder) : Parse<rapidjson::kParseValidateEncodingFlag>(text, builder);
        return !result.IsError();
    };
    // Populate takes over the built value only if `generate` returns true. It does not pass on the
    // parse result, so that is kept in `result` outside the lambda.
    doc.Populate(generate);
    if (result.IsError()) {
        std::string why = builder.refusal.empty() ? rapidjson::GetParseError_En(result.Code()) : builder.refusal;
        throw RecordError(LineAndColumn(text, result.Offset()), why);
    }
}

}  // namespace record_json
