/*
 * Stores a picture as XML text in pieces and restores it. Saving runs from EncodePng through
 * PictureText to SplitPictureText; loading joins the pieces, then runs PictureBytes and
 * DecodeImage. Cuts ignore tag borders, so a piece need not be valid XML alone and their order
 * matters. A failed load logs a warning and gives no picture, while a failed encoding gives a
 * record without pieces.
 */
#include "core/texture_save.h"

#include <algorithm>

#include <charconv>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/xml.h"

std::string PictureText(const std::vector<uint8_t>& bytes) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    // The cast makes the byte a decimal number and not a character: 137 becomes <item>137</item>.
    // Values hold no white space, so collapsing the runs afterwards cannot alter them.
    for (uint8_t b : bytes) root.append_child("item").text().set(static_cast<unsigned>(b));
    return ReplaceWhitespaceRuns(XmlToText(doc), " ");
}

std::vector<std::string> SplitPictureText(const std::string& text) {
    const size_t n = text.size();
    size_t breaks = 0;
    // A text of exactly 200000 characters still gets one break, which leaves an empty last piece.
    if (n >= TextureSave::PieceLength) breaks = n < 2 * TextureSave::PieceLength ? 1 : n / TextureSave::PieceLength;
    std::vector<std::string> pieces;
    pieces.reserve(breaks + 1);
    size_t start = 0;
    for (size_t k = 1; k <= breaks; k++) {
        // The k-th break goes before index k * 200000 of the text that already holds k - 1 breaks.
        size_t at = k * TextureSave::PieceLength - (k - 1);
        pieces.push_back(text.substr(start, at - start));
        start = at;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<std::vector<uint8_t>> PictureBytes(const std::string& text, std::string* error) {
    pugi::xml_document doc;
    if (!ParseXml(text, doc, error)) return std::nullopt;
    std::vector<uint8_t> bytes;
    bool ok = true;
    // Every element named "item", in document order, wherever it sits.
    struct Walker : pugi::xml_tree_walker {
        std::vector<uint8_t>* out;
        bool* ok;
        std::string* error;
        bool for_each(pugi::xml_node& node) override {
            // Returning true continues the walk, so other nodes are passed over but their children
            // are still visited.
            if (node.type() != pugi::node_element || std::string_view(node.name()) != "item") return true;
            std::string value = Trim(node.text().get());
            int v = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // from_chars stops at the first character it cannot use, so the end test is what
            // rejects "12a". Empty text and numbers too large for int fail through the error code.
            if (ec != std::errc() || end != value.data() + value.size()) {
                if (error) *error = "an item is not a whole number: \"" + value + "\"";
                *ok = false;
                return false;
            }
            // So 256 is stored as 0 and -1 as 255.
            out->push_back(static_cast<uint8_t>(v));  // the low 8 bits
            return true;
        }
    } walker;
    walker.out = &bytes;
    walker.ok = &ok;
    walker.error = error;
    doc.traverse(walker);
    // Bytes gathered before the bad item are discarded.
    if (!ok) return std::nullopt;
    return bytes;
}

TextureSave TextureSave::FromBytes(const std::vector<uint8_t>& bytes, int width, int height) {
    TextureSave t;
    t.SizeTexture = {static_cast<float>(width), static_cast<float>(height)};
    // The size is kept even without bytes, but HasPicture is then false.
    if (bytes.empty()) return t;
    for (std::string& piece : SplitPictureText(PictureText(bytes))) t.InformationInBytes.emplace_back(std::move(piece));
    t.numberOfElements = static_cast<int>(t.InformationInBytes.size());
    return t;
}

TextureSave TextureSave::FromImage(const Image& image) {
    std::vector<uint8_t> png;
    // Clearing keeps a partly written PNG out of the record.
    if (!EncodePng(image, png)) png.clear();
    return FromBytes(png, image.width, image.height);
}

std::optional<std::vector<uint8_t>> TextureSave::Bytes() const {
    if (!HasPicture()) return std::nullopt;
    std::string text;
    // HasPicture has ensured a positive count, so the cast cannot wrap. A count of 5 with 3 pieces
    // present reads 3.
    size_t count = std::min(static_cast<size_t>(numberOfElements), InformationInBytes.size());
    size_t total = 0;
    for (size_t i = 0; i < count; i++) total += InformationInBytes[i].size();
    text.reserve(total);
    for (size_t i = 0; i < count; i++) text += InformationInBytes[i].str();
    std::string why;
    auto bytes = PictureBytes(text, &why);
    if (!bytes) Log::Warningf("picture {}: not a saved picture: {}", CodeName.value_or("(unnamed)"), why);
    return bytes;
}

std::optional<Image> TextureSave::Decode(int64_t maxPixels) const {
    auto bytes = Bytes();
    if (!bytes) return std::nullopt;
    Image img;
    std::string why;
    // The limit is clamped before narrowing to int: negative limits become 0, and larger ones stop
    // at 16777216.
    if (!DecodeImage(bytes->data(), bytes->size(), img, &why, int(std::clamp<int64_t>(maxPixels, 0, 4096 * 4096)))) {
        Log::Warningf("picture {}: the bytes are not an image: {}", CodeName.value_or("(unnamed)"), why);
        return std::nullopt;
    }
    return img;
}
