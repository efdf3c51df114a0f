// The XML reader seam on both systems: nodes, names, namespaces, attributes and texts as the
// document has them, across the blocks the file is read in; faults with the file, line and
// column; and no document type declaration at all, so that neither a "billion laughs" nor an
// external entity is ever expanded or read.
#include "platform/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/GpxSource.h"
#include "platform/Exceptions.h"
#include "tests/formats/ReadAll.h"
#include "tests/formats/UnderWine.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

// Every node of a file as a line: "<{uri}name a=v>", "</name>", "text", or the fault.
std::vector<std::string> Nodes(const std::string& path, std::string* fault = nullptr) {
  std::vector<std::string> nodes;
  XmlReader reader(path);
  try {
    for (XmlNode node; (node = reader.Next()) != XmlNode::End;) {
      const std::string name(reader.LocalName()), uri(reader.NamespaceUri());
      if (node == XmlNode::StartElement) {
        std::string line = "<" + (uri.empty() ? "" : "{" + uri + "}") + name;
        for (const char* attribute : {"k", "lat", "lon", "xmlns"}) {
          if (auto value = reader.Attribute(attribute))
            line += " " + std::string(attribute) + "=" + std::string(*value);
        }
        nodes.push_back(line + ">");
      } else if (node == XmlNode::EndElement) {
        nodes.push_back("</" + name + ">");
      } else if (!nodes.empty() && nodes.back().front() != '<') {
        nodes.back() += reader.Text();  // one text in pieces
      } else {
        nodes.emplace_back(reader.Text());
      }
    }
    EXPECT_EQ(reader.Next(), XmlNode::End);  // and so on after the end
  } catch (const Exception& error) {
    if (!fault) throw;
    *fault = error.Message();
  }
  return nodes;
}

TEST(XmlReader, GivesElementsNamespacesAttributesAndTextsAsWritten) {
  TempFile file(
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<!-- a comment --><?pi data?>"
      "<a xmlns='urn:x' xmlns:p='urn:p' k='v&amp;w &lt;&#65;&#x42;' p:k='not this'>"
      "<p:b p:lat='1' lat=\"2\"/>t&lt;1<![CDATA[<2&amp;]]><!-- c -->3<c>caf\xC3\xA9</c></a>\n",
      ".xml");
  const std::vector<std::string> want = {
      "<{urn:x}a k=v&w <AB>", "<{urn:p}b lat=2>", "</b>", "t<1<2&amp;3",
      "<{urn:x}c>",           "caf\xC3\xA9",      "</c>", "</a>",
  };
  EXPECT_EQ(Nodes(file.Path()), want);
}

TEST(XmlReader, ReadsAFileFarLongerThanItsBlocksWithoutLosingAPiece) {
  std::string text = "<r>";
  for (int i = 0; i < 20000; ++i) text += "<p lat='" + std::to_string(i) + "'/>";
  const std::string longText(300000, 'x');
  text += "<t>" + longText + "</t></r>";
  TempFile file(text, ".xml");
  const std::vector<std::string> nodes = Nodes(file.Path());
  ASSERT_EQ(nodes.size(), 2u + 2 * 20000 + 3);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(nodes[1 + 2 * i], "<p lat=" + std::to_string(i) + ">");
  EXPECT_EQ(nodes[nodes.size() - 3], longText);
}

// The single-byte encodings GPS tools declare, by their usual names, in texts and attribute values
// alike: UTF-8 from both parsers. windows-1252's five free bytes are the C1 controls, as on
// Windows.
TEST(XmlReader, ReadsTheSingleByteEncodingsFilesDeclareAsUtf8) {
  struct Case {
    const char* declaration;
    std::string text;
    std::string utf8;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "M\xFCnchen \xC4\xDF \xA9\xBD\xFF",
       "M\u00FCnchen \u00C4\u00DF \u00A9\u00BD\u00FF"},
      {"<?xml version='1.0' encoding = 'latin1' standalone='yes'?>", "caf\xE9", "caf\u00E9"},
      {"<?xml version='1.0' encoding='windows-1252'?>", "\x80 \x93q\x94 \x8A\x9E\x85\x81\xE9",
       "\u20AC \u201Cq\u201D \u0160\u017E\u2026\u0081\u00E9"},
      {"<?xml version='1.0' encoding='CP1252'?>", "\x99\x9F", "\u2122\u0178"},
      {"<?xml version='1.0' encoding='iso-8859-15'?>", "\xA4\xBC\xE9", "\u20AC\u0152\u00E9"},
      {"<?xml version='1.0' encoding='US-ASCII'?>", "plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declaration);
    TempFile file(std::string(c.declaration) + "\r\n<a k='" + c.text + "'>" + c.text + "</a>\n",
                  ".xml");
    const std::vector<std::string> want = {"<a k=" + c.utf8 + ">", c.utf8, "</a>"};
    EXPECT_EQ(Nodes(file.Path()), want);
  }

  // A byte the declared encoding does not have is refused at its place, after what came before.
  TempFile ascii("<?xml version='1.0' encoding='US-ASCII'?>\n<a>\n<b/>\n \xE9</a>\n", ".xml");
  std::string fault;
  const std::vector<std::string> before = {"<a>", "<b>", "</b>"};
  const std::vector<std::string> nodes = Nodes(ascii.Path(), &fault);
  ASSERT_GE(nodes.size(), before.size());
  EXPECT_EQ(std::vector<std::string>(nodes.begin(), nodes.begin() + 3), before);
  EXPECT_EQ(fault,
            ascii.Path() + ":4:2: byte 0xE9 is not a character of US-ASCII, the declared encoding");
}

// A GPX as some tools write it: every point with a CDATA name, a comment and a description in
// many small CDATA sections, and characters of two, three and four bytes. Over 300 KB, so that the
// ends of CDATA sections, comments and characters fall on every place of the blocks the parser
// reads, and in the middle of each end marker somewhere.
TEST(XmlReader, ReadsCdataCommentsAndWideCharactersAcrossEveryBlockBoundary) {
  constexpr int kPoints = 1500;
  std::string text =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<gpx version='1.1' creator='t' xmlns='http://www.topografix.com/GPX/1/1'><trk><trkseg>\n";
  std::vector<std::string> texts;  // of each point's name, comment and description
  for (int i = 0; i < kPoints; ++i) {
    const std::string n = std::to_string(i);
    // A name whose length varies from point to point: the sections after it move along.
    const std::string name = "P" + n + " <" + std::string(i % 13, 'x') + "> & \xC3\xA9\xE2\x82\xAC";
    texts.push_back(name + "]]>");
    texts.push_back("\xF0\x9D\x84\x9E");
    texts.emplace_back();
    text += "<trkpt lat='" + std::to_string(i % 90) + ".5' lon='" + n + "e-3'><name><![CDATA[" +
            name + "]]>]]&gt;</name><!--c" + n + "-->\n<cmt><!-- -->" +
            "<![CDATA[\xF0\x9D\x84\x9E]]></cmt><desc>";
    for (int k = 0; k < 8; ++k) {
      text += "<![CDATA[" + std::string(1 + (i + k) % 3, 'd') + "]]>";
      texts.back() += std::string(1 + (i + k) % 3, 'd');
    }
    text += "</desc><?pi " + n + "?></trkpt>\n";
  }
  text += "</trkseg></trk></gpx>\n";
  TempFile file(text, ".gpx");

  std::vector<std::string> got;
  const std::vector<std::string> nodes = Nodes(file.Path());
  for (size_t i = 1; i < nodes.size(); ++i) {
    for (const char* element : {"name>", "cmt>", "desc>"}) {
      if (nodes[i - 1] == "<{http://www.topografix.com/GPX/1/1}" + std::string(element)) {
        got.push_back(nodes[i]);
      }
    }
  }
  EXPECT_EQ(got, texts);

  GpxSource source(file.Path());
  const ReadOut out = ReadAll(source);
  EXPECT_EQ(out.fault, "");
  ASSERT_EQ(out.points.size(), static_cast<size_t>(kPoints));
  for (int i = 0; i < kPoints; ++i) {
    ASSERT_DOUBLE_EQ(out.points[i].latitude, i % 90 + 0.5) << i;
    ASSERT_DOUBLE_EQ(out.points[i].longitude, i * 1e-3) << i;
  }
}

// Texts far longer than a block with neither a tag's end nor a blank in them, where a block can
// only end inside a character or an end marker's run of brackets or question marks.
TEST(XmlReader, ReadsLongRunsOfWideCharactersAndMarkerCharactersWhole) {
  std::string twoBytes, wide;
  for (int i = 0; i < 30000; ++i) {
    twoBytes += i % 7 == 0 ? "x" : "\xC3\xA9";
    wide += i % 11 == 0  ? "y"
            : i % 3 == 0 ? "\xE2\x82\xAC"
            : i % 3 == 1 ? "\xF0\x9D\x84\x9E"
                         : "\xC3\xA9";
  }
  const std::string brackets(30000, ']');
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  } cases[] = {
      {"one and two bytes", twoBytes, twoBytes},
      {"one to four bytes", wide, wide},
      {"brackets ending a CDATA section", "<![CDATA[" + brackets + "]]>", brackets},
      {"question marks ending an instruction", "a<?pi " + std::string(30000, '?') + "?>b", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file("<r><t>" + c.body + "</t></r>", ".xml");
    const std::vector<std::string> want = {"<r>", "<t>", c.text, "</t>", "</r>"};
    EXPECT_EQ(Nodes(file.Path()), want);
  }
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(XmlReader, FailsWithTheFileLineAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    bool wineToo = true;  // Wine's XmlLite finds it too
  } cases[] = {
      {"an end tag that does not match", "<a>\n<b>\n</a>\n", 3},
      {"an end tag that does not match, in ISO-8859-1",
       "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\xE9\n</b>\n", 3},
      {"no root element", "\n\n", 0},
      {"text before the root", "x<a/>", 1},
      {"a control character", "<a>\n\x01</a>", 2},
      {"an undeclared namespace prefix", "<a>\n\n<p:b/></a>", 3},
      {"an attribute given twice", "<a k='1'\n k='2'/>", 2},
      {"bytes that are not UTF-8", "<a>\n\xFF\xFE</a>", 2, false},
      {"an entity never declared", "<a>\n&x;</a>", 2, false},
      {"elements nested too deep", "<a>\n" + Repeated("<b>", 300), 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.wineToo && UnderWine()) continue;
    TempFile file(c.text, ".xml");
    std::string fault;
    Nodes(file.Path(), &fault);
    ASSERT_EQ(fault.substr(0, file.Path().size() + 1), file.Path() + ":") << fault;
    const std::string place = fault.substr(file.Path().size() + 1);
    if (c.line > 0) {
      EXPECT_EQ(std::atoi(place.c_str()), c.line) << fault;
    }
    EXPECT_GT(std::atoi(place.substr(place.find(':') + 1).c_str()), 0) << fault;
  }
}

TEST(XmlReader, AFileThatCannotBeOpenedIsAnInOutError) {
  TempDir folder;
  EXPECT_THROW(XmlReader(folder.File("none.xml")), EInOutError);
  EXPECT_THROW(XmlReader(folder.Path()), EInOutError);
}

// A billion laughs: ten entities, each ten of the one before, 10^9 "ha"s when expanded. It must
// be refused at its declaration, before any expansion, in a time and memory too small to notice.
TEST(XmlReader, RefusesABillionLaughsAtItsDeclaration) {
  const std::string path = SourcePath("tests/formats/fixtures/billion-laughs.gpx");
  std::string fault;
  const std::vector<std::string> nodes = Nodes(path, &fault);
  EXPECT_TRUE(nodes.empty());
  EXPECT_EQ(fault.substr(0, path.size() + 3), path + ":2:") << fault;
  EXPECT_NE(fault.find(kXmlDoctypeRefused), std::string::npos) << fault;

  GpxSource source(path);
  const ReadOut out = ReadAll(source);
  EXPECT_TRUE(out.points.empty());
  EXPECT_NE(out.fault.find(kXmlDoctypeRefused), std::string::npos) << out.fault;
}

// External entities and DTDs name a file beside the document; none of it may ever be read.
TEST(XmlReader, NeverReadsAnExternalEntityOrDtd) {
  const std::string secret = "4711.0";  // would read as an elevation
  TempDir folder;
  WriteFileBytes(folder.File("secret.txt"), secret);
  WriteFileBytes(folder.File("secret.dtd"), "<!ENTITY s \"" + secret + "\">");
  const std::string gpx =
      "<gpx xmlns='http://www.topografix.com/GPX/1/1'><trk><trkseg><trkpt lat='1' lon='2'>"
      "<ele>&s;</ele></trkpt></trkseg></trk></gpx>\n";
  const std::string secretUri = "secret.txt";
  const char* doctypes[] = {
      "<!DOCTYPE gpx [<!ENTITY s SYSTEM \"secret.txt\">]>\n",
      "<!DOCTYPE gpx SYSTEM \"secret.dtd\">\n",
      "<!DOCTYPE gpx [<!ENTITY % p SYSTEM \"secret.dtd\"> %p;]>\n",
      "<!DOCTYPE gpx PUBLIC \"-//x//y\" \"secret.dtd\">\n",
  };
  for (const char* doctype : doctypes) {
    SCOPED_TRACE(doctype);
    const std::string path = folder.File("entity.gpx");
    WriteFileBytes(path, std::string("<?xml version='1.0'?>\n") + doctype + gpx);
    std::string fault;
    const std::vector<std::string> nodes = Nodes(path, &fault);
    for (const std::string& node : nodes) EXPECT_EQ(node.find(secret), std::string::npos);
    EXPECT_NE(fault.find(kXmlDoctypeRefused), std::string::npos) << fault;
    EXPECT_EQ(fault.find(secret), std::string::npos) << fault;

    GpxSource source(path);
    const ReadOut out = ReadAll(source);
    EXPECT_TRUE(out.points.empty());
    EXPECT_EQ(out.fault.find(secret), std::string::npos) << out.fault;
  }
}

}  // namespace
