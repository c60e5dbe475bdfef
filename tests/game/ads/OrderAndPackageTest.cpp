// The network order table (one list replaced at a time) and package ids of promotion links.

#include <gtest/gtest.h>

#include "game/ads/ReaderXMLController.h"

namespace {

// A flat copy of one stored row; the defaulted comparison lets whole tables be checked with a
// single EXPECT_EQ.
struct Entry {
  int list;
  std::string name;
  int number;
  bool operator==(const Entry&) const = default;
};

// Reads the class-wide table in its stored order, so the tests also pin where a list's rows stand.
std::vector<Entry> table() {
  std::vector<Entry> out;
  for (const auto& d : ReaderXMLController::adorderhandler.instance.ad_list) out.push_back({d.AdOrder, d.AdOrderName, d.AdNumber});
  return out;
}

// Lets a failed comparison print readable rows; it has to share a namespace with Entry for gtest
// to find it.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.list << ",\"" << e.name << "\"," << e.number << ")";
}

class OrderTable : public ::testing::Test {
 protected:
  // The table is static and outlives the reader object, so it is emptied on both sides of each
  // test.
  void SetUp() override { ReaderXMLController::resetClassState(); }
  void TearDown() override { ReaderXMLController::resetClassState(); }
  ReaderXMLController reader;  // add_adorderHandler needs no scene object
};

TEST_F(OrderTable, SplitsAtEveryCommaKeepingBlanks) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"admob,fb,unityad", {"admob", "fb", "unityad"}},
      {"admob, fb", {"admob", " fb"}},  // the blank stays part of the entry
      {"admob,,fb", {"admob", "", "fb"}},
      {"fb,", {"fb", ""}},
      {"", {""}},
      {"12,22,27", {"12", "22", "27"}},
  };
  for (const auto& c : cases) {
    reader.add_adorderHandler(2, c.text);
    std::vector<Entry> expected;
    // Rows are numbered from 0 within their list. Empty text still gives one row, with an empty
    // name.
    for (int i = 0; i < static_cast<int>(c.names.size()); ++i) expected.push_back({2, c.names[i], i});
    EXPECT_EQ(table(), expected) << c.text;
  }
}

TEST_F(OrderTable, StoringAListAgainReplacesOnlyThatList) {
  reader.add_adorderHandler(0, "a,b");
  reader.add_adorderHandler(3, "x,y,z");
  reader.add_adorderHandler(5, "12");
  // Drops the rows x, y and z and appends w at the end, so list 3 now stands after list 5 while
  // the other rows keep their order.
  reader.add_adorderHandler(3, "w");
  const std::vector<Entry> expected = {{0, "a", 0}, {0, "b", 1}, {5, "12", 0}, {3, "w", 0}};
  EXPECT_EQ(table(), expected);
}

// An empty package and no package differ: "/.png" has a separator right after the last slash and
// gives "", while a separator that is absent or lies before that slash gives nullopt. With "-",
// the segment "a-b-c.png" is cut at its last dash to "a-b".
TEST(GetPackage, TakesTheLastSegmentUpToItsLastSeparator) {
  const struct {
    const char* link;
    const char* separator;
    std::optional<std::string> package;
  } cases[] = {
      {"http://host/promo/a.b.c.png", ".", "a.b.c"},
      {"https://cdn.example.org/x/com.shardshot.promo.racing.jpg", ".", "com.shardshot.promo.racing"},
      {"http://host/com.game.png?x=1", ".", "com.game"},  // taken literally up to the last "."
      {"http://host/.png", ".", ""},
      {"http://host/a/b.c/", ".", std::nullopt},          // no file name: nothing after the last "/"
      {"http://host.org/path/name", ".", std::nullopt},   // the "." lies before the last "/"
      {"com.shardshot.promo.png", ".", std::nullopt},     // no "/"
      {"http://host/path/name", ".", std::nullopt},       // no "." at all
      {"", ".", std::nullopt},
      {"http://host/a-b-c.png", "-", "a-b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReaderXMLController::Get_package(c.link, c.separator), c.package) << c.link;
  }
}

}  // namespace
