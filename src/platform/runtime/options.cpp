/*
 * Reads the command line once, left to right, into AppOptions. The first argument that does not
 * fit ends the parse with nullopt and a reason in error, so a caller never gets half-filled
 * options. Repeating an option keeps the last value, except --screenshot, whose requests add up.
 * Only the form of values is checked here; whether files and folders exist is left to the run
 * itself.
 */
#include "platform/runtime/options.h"

#include <charconv>
#include <fmt/format.h>

#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace {
// A day of game time; longer runs are typos.
constexpr double MaxSeconds = 86400;

// True only when the whole text is one number that fits the type: "12" passes, while "12x", "", "
// 12" and "+12" fail, as does a number too large. from_chars ignores the locale.
template <typename T> bool ToNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* OptionsUsage() {
    return "usage: sandbox [--headless] [--width W] [--height H] [--frames N | --seconds S] [--seed N]\n"
           "               [--script FILE] [--screenshot PATH[@FRAME]]... [--dump-state PATH]\n"
           "               [--data-dir DIR] [--assets DIR] [--scene NAME] [--services ANSWERS]\n"
           "               [--photos DIR]\n"
           "               [--clock \"MM/dd/yyyy HH:mm:ss\"] [--record FILE]\n"
           "               [--draw-every-frame] [--list]\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i onto it, so the loop does not
        // read it again as an option. `a` still refers to the option's own name, which the error
        // messages rely on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Flags only set a field and the parse goes on, so a wrong argument after --help still
        // makes it fail.
        if (a == "--headless") o.headless = true;
        else if (a == "--draw-every-frame") o.drawEveryFrame = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--list") o.list = true;
        else if (a == "--width" || a == "--height" || a == "--frames") {
            // The three options share one check, and the nested choice at the end picks the field
            // to fill. Zero is refused along with negative numbers.
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!ToNumber(v, n) || n <= 0) {
                error = a + " takes a positive whole number, got '" + v + "'";
                return std::nullopt;
            }
            (a == "--width" ? o.width : a == "--height" ? o.height : o.frames) = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (ParseDouble(v, o.seconds) != NumberText::Ok || o.seconds <= 0 || o.seconds > MaxSeconds) {
                error = fmt::format("--seconds takes a number above 0 and at most {:g}, got '{}'", MaxSeconds, v);
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // The full unsigned 64-bit range counts, with 0 a valid seed; a minus sign makes
            // ToNumber fail.
            uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!ToNumber(v, s)) {
                error = "--seed takes a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            ScreenshotRequest r;
            size_t at = v.rfind('@');
            r.path = v;
            if (at != std::string::npos) {
                int f = 0;
                if (!ToNumber(v.substr(at + 1), f) || f < 0) {
                    error = "--screenshot PATH@FRAME takes a frame number, got '" + v + "'";
                    return std::nullopt;
                }
                r.path = v.substr(0, at);
                r.frame = f;
            }
            o.screenshots.push_back(r);
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--clock") {
            // Parsed into a local first, so o.clock is set only by a date that was read in full.
            DateTime t;
            if (!value(v)) return std::nullopt;
            if (!DateTime::TryParse(v, t)) {
                error = "--clock takes a date \"MM/dd/yyyy HH:mm:ss\", got '" + v + "'";
                return std::nullopt;
            }
            o.clock = t;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--services") {
            if (!value(o.services)) return std::nullopt;
        } else if (a == "--photos") {
            if (!value(o.photos)) return std::nullopt;
        } else {
            // Values are taken only from a separate argument, so "--width=800" ends here too.
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two options does not matter. Accepted values are
    // above 0, which is how a given limit is told here.
    if (o.frames > 0 && o.seconds > 0) {
        error = "--frames and --seconds exclude each other";
        return std::nullopt;
    }
    return o;
}
