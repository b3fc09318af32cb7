/*
 * Checks how a picture is kept as text: every byte becomes a decimal number in an XML item, and
 * the text is cut into pieces that give it back when joined. TextureSave holds the pieces with
 * their count and the picture size; Bytes() returns the raw bytes, and Decode() goes on to build
 * the image, or returns nothing when any stage fails.
 */
#include <gtest/gtest.h>

#include "core/texture_save.h"
#include "platform/base/log.h"
#include "shell_fixture.h"

TEST(PictureText, IsOneLineOfItemsWithTheByteValues) {
    EXPECT_EQ(PictureText({137, 0, 255}),
              "<?xml version=\"1.0\"?> <root> <item>137</item> <item>0</item> <item>255</item> </root> ");
    EXPECT_EQ(PictureBytes(PictureText({137, 0, 255})), (std::vector<uint8_t>{137, 0, 255}));
}

TEST(PictureText, IsCutBefore200000AndThenBeforeEveryFurther200000OfTheCutText) {
    const size_t P = TextureSave::PieceLength;
    struct Case {
        size_t length;
        std::vector<size_t> pieces;
    };
    // The first piece takes P characters and later full ones P - 1. For 3P + 5 that is P + 2(P -
    // 1) = 3P - 2, leaving 7. A text of exactly P still gets a second, empty piece.
    const Case cases[] = {
        {P - 1, {P - 1}},
        {P, {P, 0}},
        {P + 1, {P, 1}},
        {2 * P - 1, {P, P - 1}},             // still one cut below 400000
        {2 * P, {P, P - 1, 1}},              // two cuts
        {P * 9 / 4, {P, P - 1, P / 4 + 1}},  // two and a quarter: the last piece is a quarter and one
        {3 * P + 5, {P, P - 1, P - 1, 7}},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        // Varying letters make the pieces differ, so joining them in the wrong order would show.
        for (size_t i = 0; i < text.size(); i += 997) text[i] = char('a' + i % 26);
        std::vector<std::string> pieces = SplitPictureText(text);
        std::vector<size_t> lengths;
        std::string joined;
        for (auto& p : pieces) {
            lengths.push_back(p.size());
            joined += p;
        }
        EXPECT_EQ(lengths, c.pieces) << "length " << c.length;
        EXPECT_EQ(joined, text) << "length " << c.length;
    }
}

TEST(TextureSave, ALargePictureTravelsInThreePiecesAndDecodesToTheSameBytes) {
    // Bytes whose text is exactly 2.25 x 200000 characters long. An item takes 15, 16 or 17
    // characters for a value of 1, 2 or 3 digits, so eight last items can fill any gap of 120..136.
    const size_t target = TextureSave::PieceLength * 9 / 4;
    // The sample holds one three-digit item of 17 characters; taking it away leaves the fixed
    // wrapper, 37 characters.
    const size_t base = PictureText({100}).size() - 17;
    const size_t leading = (target - base - 120) / 17;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < leading; i++) bytes.push_back(uint8_t(100 + i % 100));
    // Eight one-digit items fill 120 characters, and extra is what remains, 0 to 16. A three-digit
    // item adds two characters and a two-digit item adds one. Here 26461 leading items take 449837
    // of the 449963 available, so extra is 6: three items of 200 and five of 7.
    size_t extra = target - base - 17 * leading - 120;
    size_t threeDigits = extra / 2, twoDigits = extra % 2;
    for (size_t i = 0; i < 8; i++) bytes.push_back(i < threeDigits ? 200 : i < threeDigits + twoDigits ? 42 : 7);
    std::string text = PictureText(bytes);
    ASSERT_EQ(text.size(), target);

    TextureSave t = TextureSave::FromBytes(bytes, 8, 8);
    ASSERT_EQ(t.numberOfElements, 3);
    ASSERT_EQ(t.InformationInBytes.size(), 3u);
    EXPECT_EQ(t.InformationInBytes[0].size(), 200000u);
    EXPECT_EQ(t.InformationInBytes[1].size(), 199999u);
    EXPECT_EQ(t.InformationInBytes[2].size(), 50001u);
    EXPECT_EQ(t.Bytes(), bytes);
}

TEST(TextureSave, APictureRoundTripsThroughTheEncoding) {
    Image img = TestImage(64, 64);
    TextureSave t = TextureSave::FromImage(img);
    EXPECT_TRUE(t.HasPicture());
    EXPECT_EQ(t.SizeTexture, Vector2Json(64, 64));
    EXPECT_FALSE(t.CodeName.has_value());
    auto back = t.Decode();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 64);
    EXPECT_EQ(back->height, 64);
    // Exact equality of the pixels requires a lossless image encoding.
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(TextureSave, RecordsThatHoldNoPictureDecodeToNothing) {
    Log::SetQuiet(true);
    TextureSave good = TextureSave::FromImage(TestImage(2, 2));
    struct Case {
        const char* what;
        TextureSave record;
    };
    TextureSave noPieces;
    // The pieces stay intact and only the count changes, so this case fails by the count alone;
    // the last check shows that the unchanged record decodes.
    TextureSave zeroCount = good;
    zeroCount.numberOfElements = 0;
    TextureSave notXml;
    notXml.InformationInBytes = {"<root><item>1</item>"};
    notXml.numberOfElements = 1;
    TextureSave notNumbers;
    notNumbers.InformationInBytes = {"<root><item>1</item><item>x2</item></root>"};
    notNumbers.numberOfElements = 1;
    TextureSave notImage;
    notImage.InformationInBytes = {PictureText({1, 2, 3, 4})};
    notImage.numberOfElements = 1;
    const Case cases[] = {{"no pieces", noPieces}, {"count of 0", zeroCount}, {"broken XML", notXml},
                          {"an item that is no number", notNumbers}, {"bytes that are no image", notImage}};
    for (const Case& c : cases) EXPECT_FALSE(c.record.Decode().has_value()) << c.what;
    Log::SetQuiet(false);
    EXPECT_TRUE(good.Decode().has_value());
}

TEST(TextureSave, ItemsKeepTheirLowEightBitsWhereverTheySit) {
    // 256 keeps 0, 257 keeps 1 despite its spaces and its nesting, and -1 becomes 255. The 9 is
    // skipped because its element is not an item.
    auto bytes = PictureBytes("<root><item>256</item><group><item> 257 </item></group><other>9</other><item>-1</item></root>");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 255}));
}
