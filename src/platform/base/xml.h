#pragma once
// XML documents to and from text, on pugixml (saved pictures travel as XML text).
#include <pugixml.hpp>
#include <string>
#include <string_view>

// The document as text: an XML declaration, then elements indented by two spaces per level.
std::string XmlToText(const pugi::xml_document& doc);
// Parses `text` into `doc` (replacing what it held). On failure returns false and, when asked,
// says what went wrong and at which character offset.
bool ParseXml(std::string_view text, pugi::xml_document& doc, std::string* error = nullptr);
