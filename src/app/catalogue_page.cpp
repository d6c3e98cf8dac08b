// The HTML of a catalogue page. Every name and message is escaped, every link
// percent-encoded: the names come from the files and may hold anything.
#include "app/catalogue_page.h"

#include <cstdio>

#include "app/markup_text.h"

namespace app {

namespace {

// Builds the catalogue page as one HTML document: a start mark and fixed head, an article for each
// entry in the order given, then a fixed tail with the script. WriteEntry puts the name, size and
// message count of a drawing into data attributes, and the script filters and sorts by these in
// the browser. Lower changes ASCII letters only, so the bytes of a multibyte character stay as
// they are. The stream is not checked here: RunCatalogue closes the file and tests it before the
// page is renamed into place.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// The ids drawings, filter, sort and shown, and the option values, are looked up by the script in
// kTail; change both together.
constexpr const char* kHead = R"(<html lang="en">
<head>
<meta charset="utf-8">
<title>Drawings</title>
<style>
body { font-family: sans-serif; margin: 0; background: #f4f4f4; color: #202020; }
header { position: sticky; top: 0; background: #ffffff; border-bottom: 1px solid #c8c8c8; padding: 8px 16px;
         display: flex; gap: 16px; align-items: center; flex-wrap: wrap; }
header h1 { font-size: 18px; margin: 0; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(220px, 1fr)); gap: 12px; padding: 16px; }
.drawing { background: #ffffff; border: 1px solid #d0d0d0; padding: 8px; overflow-wrap: anywhere; }
.drawing[hidden] { display: none; }
.thumb { display: block; height: 180px; text-align: center; }
.thumb img { max-width: 100%; max-height: 180px; }
.drawing h2 { font-size: 14px; margin: 6px 0 2px; }
.drawing p { font-size: 12px; margin: 2px 0; }
.folder { color: #606060; }
.error { color: #b00000; }
details { font-size: 12px; }
details li { margin: 2px 0; }
</style>
</head>
<body>
<header>
<h1>Drawings</h1>
<input id="filter" type="search" placeholder="Filter by name" autofocus>
<label>Sort by <select id="sort">
<option value="name">name</option>
<option value="size">size, largest first</option>
<option value="messages">messages, most first</option>
</select></label>
<span id="shown"></span>
</header>
<main id="drawings">
)";

// The script stands after the articles because it collects them once, as it runs. Sorting moves
// the same elements, so a filtered drawing stays hidden. Equal sizes or message counts give a
// difference of 0, which falls through to the name: two drawings with 5 messages each are ordered
// by name.
constexpr const char* kTail = R"(</main>
<script>
(function () {
  const list = document.getElementById('drawings');
  const filter = document.getElementById('filter');
  const sort = document.getElementById('sort');
  const shown = document.getElementById('shown');
  const items = Array.from(list.querySelectorAll('.drawing'));
  function show() {
    const wanted = filter.value.toLowerCase();
    let count = 0;
    for (const item of items) {
      item.hidden = !item.dataset.name.includes(wanted);
      if (!item.hidden) ++count;
    }
    shown.textContent = count + ' of ' + items.length + ' drawings';
  }
  function order() {
    const key = sort.value;
    const byName = (a, b) => a.dataset.name < b.dataset.name ? -1 : a.dataset.name > b.dataset.name ? 1 : 0;
    const sorted = items.slice().sort((a, b) => {
      if (key === 'size') return Number(b.dataset.size) - Number(a.dataset.size) || byName(a, b);
      if (key === 'messages') return Number(b.dataset.messages) - Number(a.dataset.messages) || byName(a, b);
      return byName(a, b);
    });
    for (const item of sorted) list.appendChild(item);
  }
  filter.addEventListener('input', show);
  sort.addEventListener('change', order);
  order();
  show();
})();
</script>
</body>
</html>
)";

// Size for the reader: 1023 gives "1023 bytes", 1536 gives "1.5 KB", 1048576 gives "1.0 MB";
// larger files stay in MB.
std::string Bytes(std::uintmax_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%ju bytes", bytes);
  } else if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

// An empty path means there is nothing to link to, as when no translation was found or the preview
// failed. The label is written unescaped, so it must be plain fixed text.
void Link(std::ostream& html, const std::string& path, const char* label) {
  if (!path.empty()) html << " <a href=\"" << PathUrl(path) << "\">" << label << "</a>";
}

void WriteEntry(const CatalogueEntry& e, std::ostream& html) {
  const std::string name = XmlText(e.name, true);
  // The size goes in as a bare byte count because the script turns it into a number; the text from
  // Bytes would not convert.
  html << "<article class=\"drawing\" data-name=\"" << XmlText(Lower(e.name), true) << "\" data-size=\"" << e.bytes
       << "\" data-messages=\"" << e.messages.size() << "\">\n";
  // A drawing that failed has no preview but still gets its article, with the error in place of
  // the picture.
  if (!e.preview.empty()) {
    html << "<a class=\"thumb\" href=\"" << PathUrl(e.preview) << "\"><img src=\"" << PathUrl(e.preview) << "\" alt=\""
         << name << "\"></a>\n";
  }
  html << "<h2 class=\"name\">" << name << "</h2>\n"
       << "<p class=\"folder\">" << XmlText(e.folder, true) << "</p>\n";
  if (!e.error.empty()) html << "<p class=\"error\">" << XmlText(e.error, true) << "</p>\n";
  html << "<p class=\"facts\">" << e.entities << (e.entities == 1 ? " entity, " : " entities, ") << Bytes(e.bytes) << "</p>\n";
  if (e.messages.empty()) {
    html << "<p class=\"messages\">no messages</p>\n";
  } else {
    html << "<details class=\"messages\"><summary>" << e.messages.size() << (e.messages.size() == 1 ? " message" : " messages")
         << "</summary><ol>\n";
    for (const std::string& message : e.messages) html << "<li>" << XmlText(message, false) << "</li>\n";
    html << "</ol></details>\n";
  }
  html << "<p class=\"links\">";
  Link(html, e.source, "source");
  Link(html, e.target, "target");
  Link(html, e.preview, "preview");
  html << "</p>\n</article>\n";
}

}  // namespace

// The slash is kept as the folder separator, while a percent sign, quote, space or # is encoded:
// "a b#1.svg" becomes "a%20b%231.svg". The result therefore goes into a quoted href without
// XmlText.
std::string PathUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : path) {
    // Where char is signed, a byte above 127 would be negative and index outside kHex. As
    // unsigned, 195 gives 12 and 3, hence "%C3".
    const auto ch = static_cast<unsigned char>(c);
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                       ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[ch >> 4];
      url += kHex[ch & 15];
    }
  }
  return url;
}

void WriteCataloguePage(const std::vector<CatalogueEntry>& entries, std::ostream& html) {
  // The start mark must come first: RunCatalogue compares the beginning of an existing index.html
  // with it and refuses to replace a file that differs.
  html << kCataloguePageStart << kHead;
  for (const CatalogueEntry& entry : entries) WriteEntry(entry, html);
  html << kTail;
}

}  // namespace app
