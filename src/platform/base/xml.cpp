/*
 * Turns pugixml documents into text and back, naming UTF-8 both ways so that pugixml does not
 * guess the encoding.
 */
#include "platform/base/xml.h"

#include <fmt/format.h>
#include <sstream>

std::string XmlToText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

bool ParseXml(std::string_view text, pugi::xml_document& doc, std::string* error) {
    // load_buffer parses a copy, so `text` need not outlive the document.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (r) return true;
    if (error) *error = fmt::format("{} at offset {}", r.description(), r.offset);
    return false;
}
