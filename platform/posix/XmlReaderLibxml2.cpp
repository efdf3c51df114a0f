// libxml2's SAX2 parser, pushed one block of the file at a time: the nodes a block gives are
// queued, with copies of their texts and attribute values, and handed out one by one before the
// next block is read. (The pull reader of libxml2, xmlTextReader, builds a tree node for every
// node and is less than half as fast.) The names of elements and namespaces are the parser's own
// interned strings, which live as long as the parser.
//
// Safety: no XML_PARSE_NOENT (entities are never substituted), no XML_PARSE_DTDLOAD, and
// XML_PARSE_NONET; on top of that the parser is stopped at a document type declaration, before
// its internal subset declares anything.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/XmlInput.h"
#include "platform/XmlReader.h"

namespace {

// libxml2 2.12 made the error it hands to its handler const.
#if LIBXML_VERSION >= 21200
using ErrorArgument = const xmlError*;
#else
using ErrorArgument = xmlError*;
#endif

constexpr size_t kBlock = 64 * 1024;
// The push parser of libxml2 2.9 sets no limit to the depth of elements, and holds each open
// one: deeper than this (XmlLite's own limit, and libxml2's when it pulls) is refused.
constexpr int kDeepestElements = 256;

struct Event {
  XmlNode type;
  int line, column;
  const char* name;  // elements: the parser's interned strings
  const char* uri;
  uint32_t nameSize, uriSize;
  uint32_t attributesBegin, attributesEnd;
  size_t textBegin, textSize;  // texts: in the batch's characters
};

struct AttributeValue {
  std::string_view name;
  bool namespaced;
  size_t valueBegin, valueSize;
};

// Names are short: compared a byte at a time rather than by memcmp, whose wide masked loads
// are slow next to the end of a page (a name given as a literal may sit there).
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::string Trimmed(const char* message) {
  std::string text = message ? message : "malformed XML";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

class XmlReader::Parser {
 public:
  Parser(const std::string& path) : path_(path), input_(path) {
    xmlInitParser();
    std::memset(&sax_, 0, sizeof sax_);
    sax_.initialized = XML_SAX2_MAGIC;
    sax_.startElementNs = &Parser::OnStart;
    sax_.endElementNs = &Parser::OnEnd;
    sax_.characters = &Parser::OnCharacters;
    sax_.ignorableWhitespace = &Parser::OnCharacters;
    sax_.cdataBlock = &Parser::OnCharacters;
    sax_.internalSubset = &Parser::OnDoctype;
    sax_.serror = &Parser::OnError;
    context_ = xmlCreatePushParserCtxt(&sax_, this, nullptr, 0, path.c_str());
    if (!context_) throw Exception(path + ": the XML parser could not be created");
    xmlCtxtUseOptions(context_, XML_PARSE_NONET);
  }
  ~Parser() {
    if (context_) xmlFreeParserCtxt(context_);
  }

  XmlNode Next() {
    while (next_ >= events_.size()) {
      if (!fault_.empty()) throw Exception(fault_);
      if (ended_) return XmlNode::End;
      Refill();
    }
    current_ = &events_[next_++];
    return current_->type;
  }

  const Event* Current() const { return current_; }
  std::string_view Characters(size_t begin, size_t size) const {
    return std::string_view(characters_).substr(begin, size);
  }
  const std::vector<AttributeValue>& Attributes() const { return attributes_; }

 private:
  void Refill() {
    events_.clear();
    attributes_.clear();
    characters_.clear();
    next_ = 0;
    current_ = nullptr;
    size_t got = 0;
    try {
      got = input_.Read(block_, sizeof block_);
    } catch (const EInOutError&) {
      throw;
    } catch (const Exception& error) {  // a byte the declared encoding does not have
      fault_ = error.Message();
      ended_ = true;
      return;
    }
    if (got == 0) ended_ = true;
    const int status = xmlParseChunk(context_, block_, static_cast<int>(got), got == 0 ? 1 : 0);
    QueueBlankText();
    if (fault_.empty() && (status != 0 || (ended_ && !context_->wellFormed))) {
      const xmlError* error = xmlCtxtGetLastError(context_);
      Fault(error ? error->line : Line(), error ? error->int2 : Column(),
            Trimmed(error ? error->message : nullptr));
    }
    if (!fault_.empty()) ended_ = true;
  }

  int Line() const { return context_->input ? context_->input->line : 0; }
  int Column() const { return context_->input ? context_->input->col : 0; }

  void Fault(int line, int column, const std::string& what) {
    if (!fault_.empty()) return;
    fault_ = path_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    xmlStopParser(context_);
  }

  // A text of blanks only that ends at a tag is passed over. Most texts between tags are such
  // blanks, so one is queued as a node only when a character other than a blank follows in the
  // same text, or when the block ends inside it.
  void DropBlankText() {
    if (blankPending_) {
      characters_.resize(blank_.textBegin);
      blankPending_ = false;
    } else if (textBlank_ && !events_.empty() && events_.back().type == XmlNode::Text) {
      characters_.resize(events_.back().textBegin);
      events_.pop_back();
    }
  }

  void QueueBlankText() {
    if (!blankPending_) return;
    blankPending_ = false;
    blank_.textSize = characters_.size() - blank_.textBegin;
    events_.push_back(blank_);
  }

  Event& Add(XmlNode type) {
    Event& event = events_.emplace_back();
    event.type = type;
    Place(event);
    return event;
  }

  // The parser has just stored the line and the column, each on its own: read as one 8-byte word
  // (as the compiler would) they wait for both stores to reach the cache, at every node.
  void Place(Event& event) const {
    const xmlParserInput* input = context_->input;
    if (!input) {
      event.line = event.column = 0;
      return;
    }
    event.line = input->line;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // two loads, not one
    event.column = input->col;
  }

  static Parser& Of(void* user) { return *static_cast<Parser*>(user); }

  static void OnStart(void* user, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int,
                      const xmlChar**, int count, int, const xmlChar** values) {
    Parser& self = Of(user);
    if (!self.fault_.empty()) return;
    if (++self.depth_ > kDeepestElements) {
      self.Fault(self.Line(), self.Column(),
                 "elements nested deeper than " + std::to_string(kDeepestElements));
      return;
    }
    self.DropBlankText();
    const auto begin = static_cast<uint32_t>(self.attributes_.size());
    for (int i = 0; i < count; ++i) {
      const xmlChar* const* a = values + 5 * i;  // name, prefix, namespace, value, value's end
      // Filled in place: one built aside and copied in was read back before its stores were.
      AttributeValue& attribute = self.attributes_.emplace_back();
      attribute.name = reinterpret_cast<const char*>(a[0]);
      attribute.namespaced = a[2] != nullptr;
      attribute.valueBegin = self.characters_.size();
      self.AppendValue(reinterpret_cast<const char*>(a[3]), reinterpret_cast<const char*>(a[4]));
      attribute.valueSize = self.characters_.size() - attribute.valueBegin;
    }
    Event& event = self.Add(XmlNode::StartElement);
    self.Name(event, localName, uri);
    event.attributesBegin = begin;
    event.attributesEnd = static_cast<uint32_t>(self.attributes_.size());
  }

  // Without entity substitution the parser hands an "&" written as a reference on as "&#38;",
  // for a tree builder to resolve; here it is resolved at once. (A bare "&" cannot be in the
  // value: the parser refuses it.)
  void AppendValue(const char* value, const char* end) {
    static constexpr std::string_view kAmpersand = "&#38;";
    std::string_view rest(value, static_cast<size_t>(end - value));
    if (rest.find('&') == std::string_view::npos) {
      characters_.append(rest);
      return;
    }
    for (size_t at; (at = rest.find(kAmpersand)) != std::string_view::npos;) {
      characters_.append(rest.substr(0, at)).push_back('&');
      rest.remove_prefix(at + kAmpersand.size());
    }
    characters_.append(rest);
  }

  static void OnEnd(void* user, const xmlChar* localName, const xmlChar*, const xmlChar* uri) {
    Parser& self = Of(user);
    if (!self.fault_.empty()) return;
    --self.depth_;
    self.DropBlankText();
    self.Name(self.Add(XmlNode::EndElement), localName, uri);
  }

  // The parser's names are interned, so a namespace seen before is known by its address: its
  // length is not counted again at every element.
  void Name(Event& event, const xmlChar* localName, const xmlChar* uri) {
    event.name = reinterpret_cast<const char*>(localName);
    event.nameSize = static_cast<uint32_t>(std::strlen(event.name));
    event.uri = uri ? reinterpret_cast<const char*>(uri) : "";
    if (event.uri != lastUri_) {
      lastUri_ = event.uri;
      lastUriSize_ = static_cast<uint32_t>(std::strlen(event.uri));
    }
    event.uriSize = lastUriSize_;
  }

  static void OnCharacters(void* user, const xmlChar* text, int size) {
    Parser& self = Of(user);
    if (!self.fault_.empty()) return;
    const bool blank = IsBlanks(text, size);
    if (self.blankPending_) {
      self.characters_.append(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
      if (blank) return;
      self.QueueBlankText();
      self.textBlank_ = false;
      return;
    }
    if (self.events_.empty() || self.events_.back().type != XmlNode::Text) {
      if (blank) {
        self.blank_ = Event{};
        self.blank_.type = XmlNode::Text;
        self.Place(self.blank_);
        self.blank_.textBegin = self.characters_.size();
        self.blankPending_ = true;
        self.characters_.append(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        return;
      }
      Event& event = self.Add(XmlNode::Text);
      event.textBegin = self.characters_.size();
      event.textSize = 0;
      self.textBlank_ = true;
    }
    if (self.textBlank_) self.textBlank_ = blank;
    self.characters_.append(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    self.events_.back().textSize += static_cast<size_t>(size);
  }

  static bool IsBlanks(const xmlChar* text, int size) {
    int i = 0;
    while (i < size && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r')) {
      ++i;
    }
    return i == size;
  }

  static void OnDoctype(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    Parser& self = Of(user);
    self.Fault(self.Line(), self.Column(), std::string(kXmlDoctypeRefused));
  }

  static void OnError(void* user, ErrorArgument error) {
    if (error->level == XML_ERR_WARNING) return;
    Of(user).Fault(error->line, error->int2, Trimmed(error->message));
  }

  std::string path_;
  XmlInput input_;
  xmlSAXHandler sax_;
  xmlParserCtxtPtr context_ = nullptr;
  char block_[kBlock];
  std::vector<Event> events_;
  std::vector<AttributeValue> attributes_;
  std::string characters_;
  size_t next_ = 0;
  const Event* current_ = nullptr;
  bool ended_ = false;
  bool textBlank_ = false;  // the text being added holds only blanks so far
  Event blank_{};           // a text of blanks only, not yet queued
  bool blankPending_ = false;
  int depth_ = 0;  // of the elements open
  const char* lastUri_ = nullptr;
  uint32_t lastUriSize_ = 0;
  std::string fault_;
};

XmlReader::XmlReader(const std::string& path)
    : path_(path), parser_(std::make_unique<Parser>(path)) {}

XmlReader::~XmlReader() = default;

XmlNode XmlReader::Next() { return parser_->Next(); }

std::string_view XmlReader::LocalName() const {
  const auto* event = parser_->Current();
  return event && event->type != XmlNode::Text ? std::string_view(event->name, event->nameSize)
                                               : "";
}

std::string_view XmlReader::NamespaceUri() const {
  const auto* event = parser_->Current();
  return event && event->type != XmlNode::Text ? std::string_view(event->uri, event->uriSize) : "";
}

std::optional<std::string_view> XmlReader::Attribute(std::string_view localName) const {
  const auto* event = parser_->Current();
  if (!event || event->type != XmlNode::StartElement) return std::nullopt;
  const auto& attributes = parser_->Attributes();
  for (uint32_t i = event->attributesBegin; i < event->attributesEnd; ++i) {
    const auto& attribute = attributes[i];
    if (!attribute.namespaced && SameName(localName, attribute.name)) {
      return parser_->Characters(attribute.valueBegin, attribute.valueSize);
    }
  }
  return std::nullopt;
}

std::string_view XmlReader::Text() const {
  const auto* event = parser_->Current();
  if (!event || event->type != XmlNode::Text) return {};
  return parser_->Characters(event->textBegin, event->textSize);
}

int XmlReader::Line() const { return parser_->Current() ? parser_->Current()->line : 1; }
int XmlReader::Column() const { return parser_->Current() ? parser_->Current()->column : 1; }
