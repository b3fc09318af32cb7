/*
 * Converts single values between memory and JSON, and reports unreadable input as a RecordError
 * that says where it went wrong. Syntax errors are located by line and column, while a value of
 * the wrong type is located by the chain of Path objects leading to it. A null is accepted by
 * every reader here: numbers and booleans keep the value they had, and texts are emptied or reset.
 */
#include "core/record_json.h"

#include <rapidjson/error/en.h>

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

// Walks from this step up to the root, which has no parent and adds nothing, then prints in
// reverse. The keys "AllMods" and "a/b" followed by index 2 give "/AllMods/a~1b/2". The parents
// are plain pointers, so they must still exist when this is called.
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

void Path::Fail(const std::string& expected) const { throw RecordError(Pointer(), expected); }

// ---- writing ----

void WriteValue(Writer& w, const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void WriteValue(Writer& w, const std::optional<std::string>& s) {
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
    // Written as a raw number because widening to double first would turn 0.1f into
    // 0.10000000149011612.
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

void WriteValue(Writer& w, const Json& v) {
    if (v.is_boolean()) w.Bool(v.get<bool>());
    else if (v.is_number_integer()) w.Int64(v.get<int64_t>());
    else if (v.is_number()) w.Double(v.get<double>());
    else if (v.is_string()) WriteValue(w, v.get_ref<const std::string&>());
    else w.Null();
}

// ---- reading ----

void ReadValue(const Value& j, std::string& out, const Path& at) {
    if (j.IsNull()) out.clear();
    else if (j.IsString()) out.assign(j.GetString(), j.GetStringLength());
    else at.Fail("expected a string");
}

// Null and "" stay distinct here, while the plain string reader turns both into an empty text.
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
        // The range is checked before the cast because converting a double outside int's range is
        // undefined. 2147483648.0 and 2.5 both go on to Fail. So does 3000000000, which the parser
        // holds as an integer too large for IsInt and not as a double.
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
    out = static_cast<float>(j.GetDouble());
}

void ReadValue(const Value& j, Json& out, const Path& at) {
    if (j.IsNull()) out = nullptr;
    else if (j.IsBool()) out = j.GetBool();
    else if (j.IsInt64()) out = j.GetInt64();
    else if (j.IsNumber()) out = j.GetDouble();
    else if (j.IsString()) out = std::string(j.GetString(), j.GetStringLength());
    else at.Fail("expected a number, text, true, false or null");
}

void ParseDocument(std::string_view text, rapidjson::Document& doc) {
    // Full precision makes the parser round decimals correctly; its faster default can be slightly
    // off, and a saved float might then not come back the same. The length is passed, so the text
    // needs no terminating zero.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (doc.HasParseError())
        throw RecordError(LineAndColumn(text, doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError()));
}

}  // namespace record_json
