/*
 * Writes a small document with XmlToText and reads it back with ParseXml, also after its line
 * breaks have been collapsed to spaces, then feeds ParseXml malformed input and checks that it
 * fails with an offset in the message.
 */
#include "platform/base/xml.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"

TEST(Xml, TextRoundTripsThroughOneLine) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    // The last value holds the five characters that have predefined XML entities, so the round
    // trip covers escaping too.
    const std::vector<std::string> values = {"0", "255", "17", "<&>\"'"};
    for (const std::string& v : values) root.append_child("item").text().set(v.c_str());

    std::string text = XmlToText(doc);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("\n  <item>0</item>"), std::string::npos) << text;

    // Saved pictures keep the document on one line; it must still read back the same.
    std::string oneLine = ReplaceWhitespaceRuns(text, " ");
    EXPECT_EQ(oneLine.find('\n'), std::string::npos);
    pugi::xml_document back;
    std::string error;
    ASSERT_TRUE(ParseXml(oneLine, back, &error)) << error;
    std::vector<std::string> read;
    for (pugi::xml_node item : back.child("root").children("item")) read.emplace_back(item.text().get());
    EXPECT_EQ(read, values);
}

TEST(Xml, ParseFailuresSayWhereAndReplaceOldContent) {
    for (const char* bad : {"", "not xml", "<root>", "<root><item>1</root>", "<a b=1/>"}) {
        pugi::xml_document doc;
        std::string error;
        EXPECT_FALSE(ParseXml(bad, doc, &error)) << bad;
        EXPECT_NE(error.find("offset"), std::string::npos) << bad << ": " << error;
    }

    pugi::xml_document doc;
    ASSERT_TRUE(ParseXml("<old/>", doc));
    ASSERT_TRUE(ParseXml("<new/>", doc));
    // A missing pugi node converts to false, so this shows the second parse replaced the first
    // document instead of adding to it.
    EXPECT_FALSE(doc.child("old"));
    EXPECT_TRUE(doc.child("new"));
}
