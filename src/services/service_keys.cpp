/*
 * Loads the service keys from a JSON asset and checks them strictly before anyone can use them.
 * Parse walks a table of fields, each with its own format test, then refuses names the table does
 * not know. Get runs this once and keeps the result, so callers see either a full set of
 * well-formed keys or a set of empty strings. Errors name the field and the expected form.
 */
#include "services/service_keys.h"

#include <cctype>
#include <functional>

#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/scene/reflect.h"

namespace {
constexpr const char* kAsset = "Config/ServiceKeys";

// True for an empty string, so the callers must test the length themselves.
bool AllOf(const std::string& s, const std::function<bool(char)>& ok) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
// The cast matters: a plain char may be negative for bytes above 127, and passing that to isalnum
// is undefined.
bool Alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The ad network's unit form: publisher number and unit number.
bool NetworkUnit(const std::string& s) {
    // The prefix fills positions 0 to 10, 16 digits fill 11 to 26, the slash is at 27 and 10
    // digits start at 28, which makes 38. The size is tested first so the later indexing stays in
    // range.
    const std::string head = "ca-app-pub-";
    if (s.size() != 38 || s.compare(0, head.size(), head) != 0 || s[27] != '/') return false;
    return AllOf(s.substr(11, 16), Digit) && AllOf(s.substr(28), Digit);
}

// One row of the table: the JSON name, the member it fills, the test, and the wording used when
// the test fails.
struct Field {
    const char* name;
    std::string ServiceKeys::*member;
    std::function<bool(const std::string&)> valid;
    const char* expected;
};
}  // namespace

bool ServiceKeys::Parse(const std::string& text, ServiceKeys& out, std::string& error) {
    // Both passes below use this table, so a new key needs a row here or its name in the asset is
    // rejected as unknown.
    const std::vector<Field> fields = {
        {"AppLovinDevKey", &ServiceKeys::AppLovinDevKey,
         [](const std::string& s) { return s.size() == 86 && AllOf(s, [](char c) { return Alnum(c) || c == '_' || c == '-'; }); },
         "86 letters, digits, '_' or '-'"},
        {"adUnitAppOpenId", &ServiceKeys::adUnitAppOpenId,
         [](const std::string& s) { return s.size() == 16 && AllOf(s, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }); },
         "16 hexadecimal characters"},
        {"adUnitBannerId", &ServiceKeys::adUnitBannerId, NetworkUnit, "a 38-character ad unit"},
        {"adUnitInterstitialId", &ServiceKeys::adUnitInterstitialId, NetworkUnit, "a 38-character ad unit"},
        {"adUnitRewardlId", &ServiceKeys::adUnitRewardlId, NetworkUnit, "a 38-character ad unit"},
        {"adUnitNativeId", &ServiceKeys::adUnitNativeId, NetworkUnit, "a 38-character ad unit"},
        {"requestKeyword", &ServiceKeys::requestKeyword,
         [](const std::string& s) { return !s.empty() && s.size() <= 64; }, "1 to 64 characters"},
        {"adjustAppToken", &ServiceKeys::adjustAppToken,
         [](const std::string& s) { return s.size() == 12 && AllOf(s, Alnum); }, "12 letters and digits"},
        {"appsFlyerDevKey", &ServiceKeys::appsFlyerDevKey,
         [](const std::string& s) { return s.size() == 22 && AllOf(s, Alnum); }, "22 letters and digits"},
        {"packageId", &ServiceKeys::packageId,
         [](const std::string& s) { return !s.empty() && s.size() <= 128 && AllOf(s, [](char c) { return Alnum(c) || c == '.' || c == '_'; }); },
         "a package name of letters, digits, '.' and '_'"},
    };
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "/: expected a JSON object";
        return false;
    }
    // Filled separately and copied to `out` only at the end, so a failure halfway leaves the
    // caller's keys untouched.
    ServiceKeys keys;
    for (const Field& f : fields) {
        auto it = doc.find(f.name);
        // The value itself is never quoted in the error: it may be a secret.
        if (it == doc.end() || !it->is_string()) {
            error = std::string("/") + f.name + ": expected a string, " + f.expected;
            return false;
        }
        std::string v = it->get<std::string>();
        if (!f.valid(v)) {
            error = std::string("/") + f.name + ": expected " + f.expected;
            return false;
        }
        // Writes through the member pointer, so one loop serves every field.
        keys.*f.member = v;
    }
    // Catches misspelt or leftover names, which would otherwise be ignored without a word.
    for (auto& [name, value] : doc.items()) {
        bool known = false;
        for (const Field& f : fields) known = known || name == f.name;
        if (!known) {
            error = "/" + name + ": not a service key";
            return false;
        }
    }
    out = keys;
    return true;
}

// The static is initialised on first use and never again: a failed read also lasts until the
// program ends.
const ServiceKeys& ServiceKeys::Get() {
    static const ServiceKeys keys = [] {
        ServiceKeys k;
        std::string error;
        std::optional<std::string> text;
        try {
            text = Resources::LoadTextAsset(kAsset);
        } catch (const std::exception& e) {
            // A load failure becomes an error message, so the game goes on with empty keys.
            error = e.what();
        }
        if (!text && error.empty()) error = "the text asset is missing";
        if (text && !Parse(*text, k, error)) k = ServiceKeys{};
        // Parse errors begin with "/" and join the asset name into one path, as in
        // "Config/ServiceKeys/packageId: expected ...". Others get a colon: "Config/ServiceKeys:
        // the text asset is missing".
        if (!error.empty()) Log::Error(std::string(kAsset) + (error[0] == '/' ? "" : ": ") + error);
        return k;
    }();
    return keys;
}
