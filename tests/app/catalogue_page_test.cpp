// The catalogue page's HTML for hostile names: every name and message stays text, every
// link stays a relative path.
#include "app/catalogue_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace {

// Renders a page that holds one entry and returns its HTML as a string, so the tests below can
// look for exact fragments with find.
std::string Page(const app::CatalogueEntry& entry) {
  std::ostringstream html;
  app::WriteCataloguePage({entry}, html);
  return html.str();
}

TEST(CataloguePage, HostileNamesStayTextAndLinksStayPaths) {
  // One raw file name goes into the name, folder, source and preview fields; shown is its expected
  // form as page text, url its expected form inside a link.
  struct Case {
    std::string_view name, file, shown, url;
  };
  // The two encodings differ by place: a newline is drawn as the symbol U+240A (bytes e2 90 8a) in
  // text but becomes %0A in a link. That literal is split before the b because b is a hex digit
  // and would otherwise be read as part of the \x8a escape.
  const Case cases[] = {
      {"markup", "<b onclick=\"x\">&'.dxf", "&lt;b onclick=&quot;x&quot;&gt;&amp;&#39;.dxf",
       "%3Cb%20onclick%3D%22x%22%3E%26%27.dxf"},
      {"a scheme", "javascript:alert(1).dxf", "javascript:alert(1).dxf", "javascript%3Aalert%281%29.dxf"},
      {"a query and a fragment", "a?b#c.DXF", "a?b#c.DXF", "a%3Fb%23c.DXF"},
      {"control characters", "a\nb\x1b[31m.dxf", "a\xe2\x90\x8a" "b\xe2\x90\x9b[31m.dxf", "a%0Ab%1B%5B31m.dxf"},
      {"bytes that are no UTF-8", "\xff\xfe.DXF", "??.DXF", "%FF%FE.DXF"},
      {"UTF-8", "Pl\xc3\xa4ne.dxf", "Pl\xc3\xa4ne.dxf", "Pl%C3%A4ne.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::CatalogueEntry entry;
    entry.name = std::string(c.file);
    entry.folder = "lib/" + std::string(c.file);
    entry.source = "../lib/" + std::string(c.file);
    entry.preview = "previews/" + std::string(c.file) + ".svg";
    const std::string html = Page(entry);
    EXPECT_NE(html.find("<h2 class=\"name\">" + std::string(c.shown) + "</h2>"), std::string::npos) << html;
    EXPECT_NE(html.find("<p class=\"folder\">lib/" + std::string(c.shown) + "</p>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"../lib/" + std::string(c.url) + "\">source</a>"), std::string::npos);
    EXPECT_NE(html.find("<img src=\"previews/" + std::string(c.url) + ".svg\""), std::string::npos);
    // The space matters: it matches a b element with attributes, but not a tag such as body.
    EXPECT_EQ(html.find("<b "), std::string::npos);
  }
}

TEST(CataloguePage, MessagesOpenOnAClickAndMissingLinksAreLeftOut) {
  app::CatalogueEntry entry;
  entry.name = "PLAN.DXF";
  entry.entities = 1;
  entry.bytes = 2048;
  // Byte 0x82 is é in the PC code page, so the page must hold it as UTF-8, c3 a9.
  entry.messages = {"Invalid entity (<X>) in Entity Section", "Caf\x82"};  // PC characters
  entry.source = "../PLAN.DXF";
  const std::string html = Page(entry);
  EXPECT_NE(html.find("<details class=\"messages\"><summary>2 messages</summary><ol>\n"
                      "<li>Invalid entity (&lt;X&gt;) in Entity Section</li>\n"
                      "<li>Caf\xc3\xa9</li>\n</ol></details>"),
            std::string::npos)
      << html;
  // 2048 bytes over 1024 gives 2.0 KB, while data-size keeps the plain count; a single entity
  // takes the singular word.
  EXPECT_NE(html.find("<p class=\"facts\">1 entity, 2.0 KB</p>"), std::string::npos);
  EXPECT_NE(html.find("data-size=\"2048\" data-messages=\"2\""), std::string::npos);
  // Neither target nor preview was set on this entry, so neither element may appear.
  EXPECT_EQ(html.find(">target</a>"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  entry.messages.clear();
  EXPECT_NE(Page(entry).find("<p class=\"messages\">no messages</p>"), std::string::npos);
}

}  // namespace
