#pragma once
// An XML file read as a stream of nodes, one after the other: the system's own parser on each
// side (libxml2 on Linux, XmlLite on Windows), set up safely. No document type declaration is
// accepted (so no entity is declared, expanded or fetched, and no DTD is loaded), and nothing is
// read from the network: a "billion laughs" file or an external entity fails at its declaration,
// before anything is expanded. Memory stays bounded whatever the file's size: the file is read a
// block at a time and only the current nodes are kept.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class XmlNode {
  StartElement,  // an element's start tag; an empty element (<a/>) gives its end right after
  EndElement,
  // Character data or a CDATA section, references replaced. One text may come in pieces; a text
  // of blanks only between two tags is passed over (or comes as blanks that mean nothing).
  Text,
  End,  // the end of the document
};

class XmlReader {
 public:
  // Opens the file; raises EInOutError when it cannot, as ReadOnlyFile does.
  explicit XmlReader(const std::string& path);
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // The next node; comments and processing instructions are passed over. Raises Exception
  // "PATH:LINE:COLUMN: what is wrong" on a file that is not well-formed XML (namespaces included),
  // and on a document type declaration; after the document's end it keeps answering End.
  XmlNode Next();

  // The current element's name without its prefix, and its namespace ("" for none).
  std::string_view LocalName() const;
  std::string_view NamespaceUri() const;
  // An attribute of the current start element that has no namespace, by its name.
  std::optional<std::string_view> Attribute(std::string_view localName) const;
  // The current piece of text.
  std::string_view Text() const;
  // Where the current node is, both counted from 1 (as near as the parser tells).
  int Line() const;
  int Column() const;
  // The file's name as given, for messages.
  const std::string& Path() const { return path_; }

  // "PATH:LINE:COLUMN: what" at the current node.
  std::string MessageHere(std::string_view what) const;

 private:
  class Parser;
  std::string path_;
  std::unique_ptr<Parser> parser_;
};

// The message raised for a document type declaration, by both parsers.
inline constexpr std::string_view kXmlDoctypeRefused =
    "a document type declaration (DTD) is not accepted: no entities, no external files";
