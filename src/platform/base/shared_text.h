#pragma once
// A text that never changes once made, shared by every copy. Records holding pictures keep them
// as shared texts, so a copy of the whole record copies no picture bytes: a save takes its
// snapshot on the main thread in microseconds and writes it on another thread. Assigning a new
// text replaces this copy's text; other copies keep the old one.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* data() const { return str().data(); }

    bool operator==(const SharedText& other) const { return text_ == other.text_ || str() == other.str(); }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;
};
