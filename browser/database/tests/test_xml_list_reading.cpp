// The two readers of a list: the quick scanner and the full XML reader it leaves everything else
// to.  Whatever the scanner reads must come out exactly as the full reader reads it (tree, first
// ROWDATA, rows handed on); the lists' own form must be read by the scanner; a document that is
// not well-formed is refused with the place of the fault, never read.
#include "TXmlList.h"
#include "TXmlListReader.h"
#include "TXmlListScanner.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace {

// The nesting limit handed to both readers; the too deeply nested case below uses 300 levels to
// exceed it.
constexpr int kDepth = 256;

// The tree as text: kinds, names, attributes with values, texts; the first ROWDATA marked.
void Dump(const TXmlNode& node, const TXmlNode* rowData, QString& out) {
  // Indexed by the node's kind, so the letters must stay in the order of TXmlNode::Kind; a new
  // kind needs a letter here.
  static const char* const kinds[] = {"E", "T", "C", "P"};
  // An element R with attribute a of value 1 comes out as "[E R a=<1>]". The star is set by
  // comparing addresses, so two dumps agree only if both readers picked the node at the same place
  // as the first ROWDATA.
  out += QString("[%1%2 %3").arg(kinds[int(node.kind)], &node == rowData ? "*" : "", node.name);
  for (int i = 0; i < node.attributes.size(); ++i)
    out += QString(" %1=<%2>").arg(node.attributes[i].name, node.ValueAt(i).toString());
  // An element has no text of its own to show; text inside it would appear as a child node.
  if (node.kind != TXmlNode::Kind::Element) out += " {" + node.text + "}";
  for (const auto& child : node.children) Dump(*child, rowData, out);
  out += "]";
}

// What one reader made of a document, in a form that can be compared as plain strings.
struct Reading {
  bool read = false;
  QString tree;  // the document and the rows handed on
  QString error;
};

// Each row is dumped at the moment it is handed on, so the comparison covers the order of the rows
// and also that a row is already complete when the callback sees it. The tree is dumped even after
// a failed read, but it is compared only when the scanner succeeded.
Reading Scan(const QByteArray& bytes) {
  TXmlNode document;
  TXmlNode* rowData = nullptr;
  QString rows;
  Reading r;
  r.read = ScanXmlList(bytes.constData(), size_t(bytes.size()), kDepth, document, rowData,
                       [&](const TXmlNode& row) { Dump(row, nullptr, rows); });
  Dump(document, rowData, r.tree);
  r.tree += " rows: " + rows;
  return r;
}

// Does the same as Scan with the other reader, and also keeps the error text. The bytes are taken
// by value because QBuffer works on a QByteArray it may modify.
Reading ReadFully(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TXmlNode document;
  TXmlNode* rowData = nullptr;
  QString rows;
  Reading r;
  r.read = ReadWithXmlReader(buffer, kDepth, document, rowData,
                             [&](const TXmlNode& row) { Dump(row, nullptr, rows); }, r.error);
  Dump(document, rowData, r.tree);
  r.tree += " rows: " + rows;
  return r;
}

// Scanned means that both readers accept the document, LeftToFullReader that only the full one
// does, and Refused that neither does.
enum class Expect { Scanned, LeftToFullReader, Refused };

TEST(XmlListReading, TheScannerReadsExactlyAsTheFullReaderOrLeavesTheDocumentToIt) {
  // The form in which the lists are saved: CRLF line ends and one more space of indentation per
  // level. If the scanner declined this, the quick path would be lost without any wrong result, so
  // only the check of its return value would notice.
  const QByteArray saved =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n"
      "  <FIELDS>\r\n   <FIELD attrname=\"a\" fieldtype=\"string\" WIDTH=\"20\"/>\r\n  </FIELDS>\r\n"
      "  <PARAMS/>\r\n </METADATA>\r\n <ROWDATA>\r\n  <ROW a=\"1\" b=\"x\"/>\r\n"
      "  <ROW b=\"y\" a=\"2\"/>\r\n </ROWDATA>\r\n</DATAPACKET>\r\n";
  // Well-formed apart from its depth: 300 nested elements against a limit of 256, so the limit is
  // the sole reason to refuse it.
  QByteArray deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  const struct {
    const char* name;
    QByteArray bytes;
    Expect expect;
  } cases[] = {
      {"the saved form", saved, Expect::Scanned},
      {"the saved form without its last line end", saved.chopped(2), Expect::Scanned},
      {"escapes", "<R a=\"&amp;&lt;&gt;&quot;&apos;\" b=\"&#xd;&#xa;&#x9;&#65;&#x1F600;&#xFFFD;\" "
                  "c='say \"hi\"' d=\"a>b\" e=\"\"/>", Expect::Scanned},
      {"UTF-8", "<R a=\"\xC3\x84 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xEF\xBF\xBD\"/>", Expect::Scanned},
      {"single-quoted declaration", "<?xml version='1.0'?><R/>", Expect::Scanned},
      {"lower-case encoding", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<R></R>\n", Expect::Scanned},
      {"comments", "<!-- before --><R><!--in--><ROWDATA><!-- a - b \xC3\x84\n--><ROW x=\"1\"/>"
                   "</ROWDATA><!----></R><!--after-->", Expect::Scanned},
      {"spaces around the equals sign", "<R a = \"1\"\tb\n=\n'2' ><S/></R >", Expect::Scanned},
      {"the first ROWDATA holds the rows", "<R><X><ROWDATA><ROW a=\"1\"/></ROWDATA></X>"
                                           "<ROWDATA><ROW a=\"2\"/></ROWDATA></R>", Expect::Scanned},
      {"text", "<R>some &amp; text</R>", Expect::LeftToFullReader},
      {"CDATA", "<R><![CDATA[x]]></R>", Expect::LeftToFullReader},
      {"processing instruction", "<R><?pi some data?></R>", Expect::LeftToFullReader},
      {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R a=\"\xC4\"/>", Expect::LeftToFullReader},
      {"byte order mark", "\xEF\xBB\xBF<R a=\"1\"/>", Expect::LeftToFullReader},
      {"line ends in a value", "<R a=\"x\ty\r\nz\"/>", Expect::LeftToFullReader},
      {"line end in a comment", "<R><!-- a\r\nb --></R>", Expect::LeftToFullReader},
      {"prefixed names", "<p:R p:a=\"1\"/>", Expect::LeftToFullReader},
      {"document type", "<!DOCTYPE R><R/>", Expect::LeftToFullReader},
      {"empty", "", Expect::Refused},
      {"white space", " \r\n\t", Expect::Refused},
      {"cut short", saved.left(saved.indexOf("</ROWDATA>")), Expect::Refused},
      {"cut inside a row", saved.left(saved.indexOf("b=\"x\"") + 3), Expect::Refused},
      {"cut inside a tag", "<R", Expect::Refused},
      {"mismatched end tag", "<R><S></R></S>", Expect::Refused},
      {"repeated attribute", "<R a=\"1\" b=\"2\" a=\"3\"/>", Expect::Refused},
      {"attributes without space", "<R a=\"1\"b=\"2\"/>", Expect::Refused},
      {"unquoted value", "<R a=1/>", Expect::Refused},
      {"unterminated value", "<R a=\"1/>", Expect::Refused},
      {"< in a value", "<R a=\"<\"/>", Expect::Refused},
      {"undeclared entity", "<R a=\"&x;\"/>", Expect::Refused},
      {"unterminated reference", "<R a=\"&amp\"/>", Expect::Refused},
      {"reference to NUL", "<R a=\"&#0;\"/>", Expect::Refused},
      {"reference to a surrogate", "<R a=\"&#xD800;\"/>", Expect::Refused},
      {"reference out of range", "<R a=\"&#x110000;\"/>", Expect::Refused},
      {"malformed UTF-8", "<R a=\"\xC3(\"/>", Expect::Refused},
      {"overlong UTF-8", "<R a=\"\xC0\xAF\"/>", Expect::Refused},
      {"UTF-8 cut at the end", "<R a=\"\xE4\xB8", Expect::Refused},
      {"control character", "<R a=\"\x01\"/>", Expect::Refused},
      {"two roots", "<R/><R/>", Expect::Refused},
      {"text after the root", "<R/>x", Expect::Refused},
      {"-- in a comment", "<R><!-- a -- b --></R>", Expect::Refused},
      {"unterminated comment", "<R><!-- a </R>", Expect::Refused},
      {"declaration not at the start", " <?xml version=\"1.0\"?><R/>", Expect::Refused},
      {"end tag outside the root", "</R>", Expect::Refused},
      {"nested too deeply", deep, Expect::Refused},
  };
  for (const auto& c : cases) {
    // Adds the case's name to every failure below, as all cases share the same checks.
    SCOPED_TRACE(c.name);
    const Reading scanned = Scan(c.bytes);
    const Reading full = ReadFully(c.bytes);
    // The scanner must also decline when the full reader would accept: reading a document marked
    // LeftToFullReader fails here, even if the tree were right.
    EXPECT_EQ(scanned.read, c.expect == Expect::Scanned);
    EXPECT_EQ(full.read, c.expect != Expect::Refused) << full.error.toStdString();
    if (scanned.read) {
      // One string holds the tree, the ROWDATA mark and the rows handed on, so a difference in any
      // of them fails the case.
      EXPECT_EQ(scanned.tree, full.tree);
    }

    // Through the list: read when either reader reads it, else refused with the fault's place.
    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The three names are the attributes of the list's lookup, so this parse also runs the
    // gathering of rows for it.
    TXmlList list("xmlImagesList", {"a", "b", "c"});
    QString error;
    EXPECT_EQ(list.Parse(buffer, error), c.expect != Expect::Refused);
    if (c.expect == Expect::Refused) {
      // The caller gets the full reader's message unchanged, since the scanner has no error text
      // to give.
      EXPECT_EQ(error, full.error);
      EXPECT_TRUE(error.contains("line")) << error.toStdString();
      // A refused document leaves no partial list, even in a case such as "cut short", where
      // ROWDATA and its rows had been read before the fault.
      EXPECT_EQ(list.RowData(), nullptr);
    }
  }
}

// A list file the scanner declined part way is read from the start by the full reader: the rows
// the scanner had gathered for the lookup before it stopped are not counted twice or left
// dangling.
TEST(XmlListReading, ALookupFilledBeforeTheScannerDeclinedIsMadeAnew) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("list.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The processing instruction stands behind ROWDATA, so the scanner has already passed both rows
  // when it meets something it leaves to the full reader.
  file.write("<D><ROWDATA><ROW a=\"1\" b=\"2\" c=\"3\"/><ROW a=\"4\" b=\"5\" c=\"6\"/></ROWDATA>"
             "<?late instruction?></D>");
  file.close();
  // Reopened for reading, so parsing starts at the first byte; falling back to the full reader
  // then requires going back to the start of a real file, not only of a buffer.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TXmlList list("xmlImagesList", {"a", "b", "c"});
  QString error;
  ASSERT_TRUE(list.Parse(file, error)) << error.toStdString();
  // The values follow the order of the names given to the list. The second set mixes rows, with 4
  // and 5 from the second and 3 from the first, so it must not be found: all three have to match
  // in one row.
  const QString found[3] = {"4", "5", "6"}, missing[3] = {"4", "5", "3"};
  EXPECT_TRUE(list.HasRowWith(found));
  EXPECT_FALSE(list.HasRowWith(missing));
  ASSERT_NE(list.RowData(), nullptr);
  // Two rows, not four: those read by the scanner were dropped before the full reader added its
  // own.
  EXPECT_EQ(list.RowData()->children.size(), 2u);
}

}  // namespace
