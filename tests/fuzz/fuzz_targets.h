#pragma once
// The parsers that read what comes from outside (saved records, configuration tables, templates,
// picture text, image files, XML, scripts), each behind one entry that takes raw bytes. An input
// must either be read or be refused with the parser's own error; anything else (a crash, another
// exception) is a fault. libFuzzer drives them in the fuzz build; the suite replays their corpora
// and every input that ever failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzTarget {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
// The target of that name, or null.
const FuzzTarget* FindFuzzTarget(const std::string& name);
