/*
 * Turns comma-separated key=value text into a ServiceSettings and back. One table pairs each
 * choice key's words with the enum member they set, and both Parse and ToString walk it, so the
 * two directions share one list of words. The gallery file and the delay hold free values and are
 * handled by hand beside the table. Parse changes a copy of the base and throws at the first bad
 * item, so a caller does not receive half-applied text.
 */
#include "platform/services/service_settings.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// A choice key: its values in the order of the enum they stand for.
struct ChoiceKey {
    const char* name;
    std::vector<const char*> values;
    std::function<int(const ServiceSettings&)> get;
    std::function<void(ServiceSettings&, int)> set;
};

// Ties a position in `values` to the enum's number through the int casts: for updateflow "cancel"
// sits at 1, and FlowAnswer::Cancel is 1.
template <typename E>
ChoiceKey Key(const char* name, std::vector<const char*> values, E ServiceSettings::*member) {
    return {name, std::move(values), [member](const ServiceSettings& s) { return int(s.*member); },
            [member](ServiceSettings& s, int v) { s.*member = E(v); }};
}

const std::vector<ChoiceKey>& Keys() {
    // Keep the words in the declared order of their enum. Swapping two would still compile, but
    // the text would then select the wrong answer.
    static const std::vector<ChoiceKey> keys = {
        Key("update", {"none", "available", "fail"}, &ServiceSettings::update),
        Key("updateflow", {"done", "cancel", "fail"}, &ServiceSettings::updateFlow),
        Key("review", {"ok", "fail", "launchfail"}, &ServiceSettings::review),
        Key("network", {"none", "carrier", "lan"}, &ServiceSettings::network),
        Key("consent", {"required", "none", "error", "denied"}, &ServiceSettings::consent),
        Key("ads", {"fill", "nofill", "error"}, &ServiceSettings::ads),
        Key("analytics", {"ok", "fail"}, &ServiceSettings::analytics),
        Key("permission", {"denied", "granted", "ask"}, &ServiceSettings::permission),
    };
    return keys;
}

std::string Lower(std::string s) {
    // tolower is undefined for a negative char other than EOF, hence the cast for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    // For " a b " the ends are 1 and 3, giving "a b"; text of blanks alone finds no end and
    // becomes "".
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string KnownKeys() {
    std::string all;
    for (auto& k : Keys()) all += std::string(k.name) + ", ";
    return all + "gallery, delay";
}

[[noreturn]] void Fail(const std::string& item, const std::string& expected) {
    throw std::invalid_argument("service settings: '" + item + "': expected " + expected);
}

}  // namespace

ServiceSettings ServiceSettings::Parse(const std::string& text, const ServiceSettings& base) {
    ServiceSettings s = base;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        // Lets a trailing comma or ",," pass. A key named twice takes its last value.
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string::npos) Fail(item, "key=value");
        // Splits at the first '=', so a file name may hold further ones, but not a comma, which
        // ends the item.
        std::string key = Lower(Trim(item.substr(0, eq))), value = Lower(Trim(item.substr(eq + 1)));
        if (key == "gallery") {
            // Taken from the item again because `value` is already in lower case. "Cancel" in any
            // case is stored as "cancel", the exact word PickImage compares with.
            std::string file = Trim(item.substr(eq + 1));
            if (file.empty()) Fail(item, "gallery=<image file>|cancel");
            s.gallery = value == "cancel" ? "cancel" : file;
            continue;
        }
        if (key == "delay") {
            char* end = nullptr;
            float d = std::strtof(value.c_str(), &end);
            // Empty text must be tested apart, since strtof leaves `end` on its terminator too.
            // The range is written negated so that NaN, which fails both comparisons, is refused.
            if (value.empty() || *end != '\0' || !(d >= 0 && d <= 3600)) Fail(item, "delay=<seconds from 0 to 3600>");
            s.delay = d;
            continue;
        }
        const ChoiceKey* k = nullptr;
        for (auto& c : Keys())
            if (key == c.name) k = &c;
        if (!k) Fail(item, "one of the keys " + KnownKeys());
        int found = -1;
        std::string options;
        for (size_t i = 0; i < k->values.size(); i++) {
            if (value == k->values[i]) found = int(i);
            // Collects the words for the error message, such as "ok|fail|launchfail".
            options += (i ? "|" : "") + std::string(k->values[i]);
        }
        if (found < 0) Fail(item, std::string(k->name) + "=" + options);
        k->set(s, found);
    }
    return s;
}

std::string ServiceSettings::ToString() const {
    std::string out;
    for (auto& k : Keys()) out += std::string(k.name) + "=" + k.values[size_t(k.get(*this))] + ",";
    // Left out when empty because Parse refuses "gallery=" without a value.
    if (!gallery.empty()) out += "gallery=" + gallery + ",";
    std::ostringstream d;
    d << delay;
    return out + "delay=" + d.str();
}
