/*
 * Turns script text into a list of checked commands. Each line is split into words, its verb is
 * looked up first among the built-in shapes and then among the verbs the game registered, and its
 * arguments are counted and converted against that shape. Numbers are stored beside the text, so
 * the runner reads floats and never parses. Game verbs sit in one process-wide map and must be
 * registered before a script that uses them is parsed. The first bad line ends the parse.
 */
#include "platform/runtime/script.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <map>

#include <sstream>

#include "platform/base/text.h"

namespace {
// For example, spawn is {3, 4, 1, 4}: three or four arguments, the first free text, indices 1 to 3
// numbers.
struct Shape {
    size_t minArgs, maxArgs;  // maxArgs 0: unbounded
    size_t numericFrom, numericTo;  // args in [from, to) must be numbers
};
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> s = {
        {"wait", {1, 1, 0, 1}},      {"frames", {1, 1, 0, 1}},  {"tap", {2, 2, 0, 2}},
        {"tap-world", {2, 2, 0, 2}}, {"hold", {3, 3, 0, 3}},    {"drag", {4, 5, 0, 5}},
        {"stroke", {5, 0, 0, 999}},  {"key", {1, 1, 0, 0}},     {"press", {1, 1, 0, 0}},
        {"type", {2, 0, 0, 0}},      {"spawn", {3, 4, 1, 4}},   {"call", {1, 3, 0, 0}},
        {"screenshot", {1, 1, 0, 0}}, {"dump", {1, 1, 0, 0}},   {"log", {1, 0, 0, 0}},
        {"camera", {3, 3, 0, 3}},    {"slide", {2, 2, 1, 2}},
    };
    return s;
}

// Built on first use, so a verb can be registered from another file's static initialiser.
std::map<std::string, ScriptVerb>& GameVerbs() {
    static std::map<std::string, ScriptVerb> v;
    return v;
}

// Screen and world points, angles and seconds all stay well inside this; anything larger is a
// typo or an attack, and would overflow the frame counters or the physics.
constexpr float MaxMagnitude = 1e6f;

// The number of an argument, or why it is none: finite, within MaxMagnitude, not negative where
// it is a duration, whole where it counts frames.
std::optional<std::string> CheckNumber(const std::string& verb, size_t index, const std::string& text, float& out) {
    double d = 0;
    NumberText read = ParseDouble(text, d);
    if (read == NumberText::NotANumber) return "'" + text + "' is not a number";
    // The limit is tested on the double, before narrowing to float, so the cast below stays in
    // range.
    if (read == NumberText::OutOfRange || std::fabs(d) > MaxMagnitude)
        return fmt::format("'{}' is out of range (at most {:g} either way)", text.substr(0, 40), MaxMagnitude);
    out = static_cast<float>(d);
    // Only these positions hold seconds or frame counts; elsewhere a minus sign is legal, as in a
    // world point or an angle.
    bool duration = ((verb == "wait" || verb == "frames" || verb == "stroke") && index == 0) ||
                    (verb == "hold" && index == 2) || (verb == "drag" && index == 4);
    if (duration && out < 0) return "'" + text + "' is negative";
    if (verb == "frames" && out != std::floor(out)) return "'" + text + "' is not a whole number of frames";
    return std::nullopt;
}

// Walks the line once. `has` records that a word has begun even if it is still empty, so "" gives
// an empty argument while a run of spaces gives none. A quote may open inside a word: a"b c"d
// becomes the single word ab cd. Returns false only when a quote is still open at the end.
bool Tokenize(const std::string& line, std::vector<std::string>& out) {
    std::string cur;
    bool inQuote = false, has = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (inQuote) {
            if (c == '"') inQuote = false;
            else cur += c;
        } else if (c == '"') {
            inQuote = has = true;
        } else if (c == '#' && !has && !(i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
            // A comment starts a word; "#3" and "item#3" are words (chosen objects).
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (has) out.push_back(cur);
            cur.clear();
            has = false;
        } else {
            cur += c;
            has = true;
        }
    }
    if (inQuote) return false;
    if (has) out.push_back(cur);
    return true;
}
}  // namespace

// A built-in name is ignored without an error; registering a game verb again replaces the earlier
// one.
void RegisterScriptVerb(const std::string& verb, ScriptVerb v) {
    if (!Shapes().count(verb)) GameVerbs()[verb] = std::move(v);
}

// The pointer leads into the map, whose entries do not move when other verbs are added.
const ScriptVerb* FindScriptVerb(const std::string& verb) {
    auto it = GameVerbs().find(verb);
    return it == GameVerbs().end() ? nullptr : &it->second;
}

std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string& error) {
    Script s;
    s.file = file;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Captures n by reference, so the message carries the line being read when it is called.
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        n++;
        std::vector<std::string> tok;
        if (!Tokenize(line, tok)) return fail("unclosed quote");
        if (tok.empty()) continue;
        ScriptCommand c;
        c.verb = tok[0];
        c.args.assign(tok.begin() + 1, tok.end());
        c.line = n;
        auto it = Shapes().find(c.verb);
        const ScriptVerb* game = it == Shapes().end() ? FindScriptVerb(c.verb) : nullptr;
        if (it == Shapes().end() && !game) return fail("unknown command '" + c.verb + "'");
        // Both sources are brought to one Shape, so the checks below serve built-in and game verbs
        // alike.
        const Shape sh = game ? Shape{game->minArgs, game->maxArgs, game->numericFrom, game->numericTo} : it->second;
        if (c.args.size() < sh.minArgs || (sh.maxArgs && c.args.size() > sh.maxArgs))
            return fail("wrong number of arguments for '" + c.verb + "'");
        // Kept parallel to args, so Num(i) and args[i] mean the same argument.
        c.numbers.assign(c.args.size(), 0.0f);
        // Bounded by the real argument count too, as optional arguments may be absent.
        for (size_t i = sh.numericFrom; i < sh.numericTo && i < c.args.size(); i++)
            if (auto why = CheckNumber(c.verb, i, c.args[i], c.numbers[i])) return fail(*why);
        // The first argument is the duration: "stroke 1 0 0 5 5" has five, leaving four, which is
        // two points.
        if (c.verb == "stroke" && (c.args.size() - 1) % 2 != 0) return fail("stroke points come in x y pairs");
        if (c.verb == "type" || c.verb == "log") {
            // Everything after the first argument is one text.
            std::string rest;
            // Words are joined with one space, so unquoted runs of spaces shrink; quoted ones
            // survive.
            for (size_t i = (c.verb == "type" ? 1 : 0); i < c.args.size(); i++) rest += (rest.empty() ? "" : " ") + c.args[i];
            // Leaves type with exactly path and text, and log with text alone, which is what the
            // runner indexes.
            c.args.resize(c.verb == "type" ? 1 : 0);
            c.args.push_back(rest);
        }
        s.commands.push_back(std::move(c));
    }
    return s;
}
