/*
 * Checks how the XML document turns text into elements that can be queried by name. Each test
 * parses a literal and then reads the root, its children and their attributes, or the error text.
 * A document object can be parsed into again, and a failed parse leaves no root behind.
 */
#include "engine/platform/Xml.h"

#include <gtest/gtest.h>

namespace {

TEST(Xml, ReadsAttributesOfChildrenInDocumentOrder) {
  engine::XmlDocument doc;
  ASSERT_TRUE(doc.parse(R"(<?xml version="1.0" encoding="utf-8"?>
    <Anything><ADDIDs a="1" B="x &amp; y"/><Other a="9"/><ADDIDs a="2" empty=""/></Anything>)"));
  EXPECT_TRUE(doc.error().empty());
  const engine::XmlElement root = doc.root();
  EXPECT_EQ(root.name(), "Anything");
  // The name filter skips Other, so the second ADDIDs is at index 1 here, while the unfiltered
  // list has three children.
  const auto ids = root.children("ADDIDs");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].attribute("a"), "1");
  EXPECT_EQ(ids[0].attribute("B"), "x & y");
  EXPECT_FALSE(ids[0].attribute("b"));  // names compare exactly
  EXPECT_EQ(ids[1].attribute("a"), "2");
  EXPECT_EQ(ids[1].attribute("empty"), "");
  EXPECT_FALSE(ids[1].attribute("missing"));
  EXPECT_EQ(root.children().size(), 3u);
}

TEST(Xml, RejectsTextThatIsNotOneWellFormedElement) {
  // In turn: nothing, blanks, no markup, crossed tags, an unclosed quote, two roots and an
  // unquoted attribute value.
  for (const char* text : {"", "   ", "not xml", "<a><b></a>", "<a x=\"1></a>", "<a/><b/>",
                           "<a x=\"1\" y=2/>"}) {
    engine::XmlDocument doc;
    EXPECT_FALSE(doc.parse(text)) << text;
    EXPECT_FALSE(doc.error().empty()) << text;
    EXPECT_FALSE(doc.root()) << text;
  }
}

TEST(Xml, NeverExpandsDeclaredEntitiesNorReadsFiles) {
  engine::XmlDocument doc;
  // Expanded, c would be ten b's of ten a's each, a hundred copies of the text. The declarations
  // are no error: the parse succeeds and the references stay in the attributes as written.
  ASSERT_TRUE(doc.parse(R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
  <!ENTITY file SYSTEM "file:///etc/passwd">
]>
<r><ADDIDs x="&c;" y="&file;"/></r>)"));
  const auto ids = doc.root().children("ADDIDs");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].attribute("x"), "&c;");
  EXPECT_EQ(ids[0].attribute("y"), "&file;");
}

TEST(Xml, AParseReplacesThePreviousDocument) {
  engine::XmlDocument doc;
  ASSERT_TRUE(doc.parse("<one/>"));
  EXPECT_FALSE(doc.parse("<broken"));
  EXPECT_FALSE(doc.root());
  ASSERT_TRUE(doc.parse("<two/>"));
  EXPECT_EQ(doc.root().name(), "two");
}

}  // namespace
