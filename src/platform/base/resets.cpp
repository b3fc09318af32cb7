#include "platform/base/resets.h"

#include <utility>

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
    Resets::Scope scope;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

namespace Resets {
bool Join(std::string name, std::function<void()> reset, Scope scope) {
    Entries().push_back({std::move(name), std::move(reset), scope});
    return true;
}

void RunAll(bool device) {
    // A copy: a reset may be the first use of something that joins as it is used.
    const std::vector<Entry> entries = Entries();
    for (const Entry& e : entries)
        if (e.scope == Scope::Process || device) e.reset();
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
}
}  // namespace Resets
