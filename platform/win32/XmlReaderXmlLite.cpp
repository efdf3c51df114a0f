// XmlLite, part of every Windows since Vista (Wine has it too), bound at run time: the mingw-w64
// tool chain has its header but no import library. The file comes to it through a small stream
// over XmlInput, so a file that cannot be opened or read fails as every other file does, and the
// single-byte encodings come as UTF-8.
// DtdProcessing_Prohibit makes a document type declaration an error, and no resolver is given,
// so nothing outside the file is ever read.
#include <windows.h>
#include <xmllite.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/XmlInput.h"
#include "platform/XmlReader.h"

namespace {

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// The file as the ISequentialStream XmlLite reads; it keeps the first fault of the input, for
// the message.
//
// Every block handed to XmlLite ends after a '>' (or, in a long text without one, after a blank)
// whenever more of the file follows. Wine's XmlLite looks for the end of a CDATA section, a
// comment or a processing instruction only within the characters it holds, and a "]]>" split
// between two blocks goes unseen: the section then runs on and swallows the markup after it
// (an end tag that does not match, far from the real place). Its UTF-8 decoding also breaks a
// character at the end of a block. A block that ends at a tag's end has neither.
class FileStream final : public ISequentialStream {
 public:
  explicit FileStream(const std::string& path) : input_(path) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(ISequentialStream)) {
      *object = static_cast<ISequentialStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* done) override {
    if (done) *done = 0;
    if (held_.empty() && !error_.empty()) return E_FAIL;
    // What the file has, up to the size asked; a fault comes after the bytes before it.
    while (held_.size() < size && !inputEnded_ && error_.empty()) {
      const size_t at = held_.size();
      held_.resize(size);
      try {
        const size_t got = input_.Read(held_.data() + at, size - at);
        held_.resize(at + got);
        inputEnded_ = got == 0;
      } catch (const EInOutError& error) {
        held_.resize(at);
        error_ = error.Message();
      } catch (const Exception& error) {  // a byte the declared encoding does not have
        held_.resize(at);
        error_ = error.Message();
        errorPlaced_ = true;
      }
    }
    if (held_.empty()) {
      if (!error_.empty()) return E_FAIL;
      ended_ = true;
      return S_OK;
    }
    size_t given = std::min<size_t>(size, held_.size());
    if (!inputEnded_ && error_.empty()) {
      // UTF-16 goes in whole code units; its markup bytes are no tag ends of their own.
      given = input_.Wide() && given > 1 ? given & ~size_t{1}
                                         : BlockEnd(std::string_view(held_).substr(0, given));
    }
    held_.copy(static_cast<char*>(buffer), given);
    held_.erase(0, given);
    if (done) *done = static_cast<ULONG>(given);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
    return STG_E_ACCESSDENIED;
  }

  const std::string& Error() const { return error_; }
  // Whether the error is a whole message, "PATH:LINE:COLUMN: ..." of its own.
  bool ErrorPlaced() const { return errorPlaced_; }
  // Whether a read found the end of the file.
  bool Ended() const { return ended_; }

 private:
  ~FileStream() = default;

  // How many of the bytes to hand on: up to the last '>', else the last blank; in a long run of
  // text without either, not the bytes at its end that might begin an end marker or a character.
  static size_t BlockEnd(std::string_view bytes) {
    size_t at = bytes.rfind('>');
    if (at == std::string_view::npos) at = bytes.find_last_of(" \t\r\n");
    if (at != std::string_view::npos) return at + 1;
    const auto held = [](char c) {
      return static_cast<unsigned char>(c) >= 0x80 || c == ']' || c == '-' || c == '?';
    };
    size_t end = bytes.size();
    while (end > 0 && held(bytes[end - 1])) --end;
    if (end > 0) return end;
    // Nothing but such bytes: the last three (an end marker's first two at most) are held back,
    // and the block ends at an ASCII byte: Wine's XmlLite breaks a character at a block's end
    // even when it is whole. (Kilobytes of wide characters without one are beyond help.)
    end = bytes.size() > 3 ? bytes.size() - 3 : bytes.size();
    while (end > 0 && static_cast<unsigned char>(bytes[end - 1]) >= 0x80) --end;
    return end > 0 ? end : bytes.size();
  }

  XmlInput input_;
  std::string held_;  // read from the file, not yet handed on
  bool inputEnded_ = false;
  ULONG references_ = 1;
  std::string error_;
  bool errorPlaced_ = false;
  bool ended_ = false;
};

std::string Utf8(const WCHAR* text, UINT size) {
  std::string out;
  if (size == 0) return out;
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), out.data(), bytes, nullptr,
                      nullptr);
  return out;
}

std::string Describe(HRESULT result) {
  switch (static_cast<unsigned long>(result)) {
    case WC_E_DTDPROHIBITED:
    case WC_E_DECLDOCTYPE:
      return std::string(kXmlDoctypeRefused);
    case MX_E_INPUTEND:
      return "the file ends inside the document";
    case MX_E_ENCODING:
    case MX_E_ENCODINGSWITCH:
    case MX_E_ENCODINGSIGNATURE:
    case WC_E_ENCNAME:
      return "an encoding that cannot be read";
    case WC_E_ELEMENTMATCH:
      return "an end tag that does not match its start tag";
    case WC_E_ROOTELEMENT:
      return "no root element, or more than one";
    case WC_E_SYNTAX:
      return "text or markup where XML does not allow it";
    case WC_E_UNIQUEATTRIBUTE:
      return "an attribute given twice";
    case WC_E_UNDECLAREDENTITY:
      return "an entity that is not declared";
    case WC_E_XMLCHARACTER:
      return "a character that XML does not allow";
    case WC_E_NAME:
    case WC_E_NAMECHARACTER:
      return "a name expected";
    case WC_E_GREATERTHAN:
      return "'>' expected";
    case WC_E_QUOTE:
      return "a quote expected";
    case WC_E_EQUAL:
      return "'=' expected";
    case WC_E_SEMICOLON:
      return "';' expected";
    case NC_E_UNDECLAREDPREFIX:
      return "a namespace prefix that is not declared";
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "malformed XML (error 0x%08lX)",
                    static_cast<unsigned long>(result));
      return text;
    }
  }
}

CreateXmlReaderFunction CreateXmlReaderFromSystem() {
  static const CreateXmlReaderFunction create = [] {
    HMODULE library = LoadLibraryW(L"xmllite.dll");
    return library ? reinterpret_cast<CreateXmlReaderFunction>(
                         reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")))
                   : nullptr;
  }();
  return create;
}

struct AttributeValue {
  std::string name, uri, value;
  bool namespaced = false;
};

}  // namespace

class XmlReader::Parser {
 public:
  explicit Parser(const std::string& path) : path_(path), stream_(new FileStream(path)) {
    const CreateXmlReaderFunction create = CreateXmlReaderFromSystem();
    HRESULT result = create
                         ? create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader_), nullptr)
                         : E_NOINTERFACE;
    if (SUCCEEDED(result)) {
      reader_->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
      reader_->SetProperty(XmlReaderProperty_XmlResolver, 0);
      result = reader_->SetInput(stream_);
    }
    if (FAILED(result)) {
      Release();
      throw Exception(path + ": the system's XML reader (xmllite.dll) is not available");
    }
  }
  ~Parser() { Release(); }

  XmlNode Next() {
    if (!fault_.empty()) throw Exception(fault_);
    if (pendingEnd_) {
      pendingEnd_ = false;
      attributeCount_ = 0;
      return type_ = XmlNode::EndElement;
    }
    if (type_ == XmlNode::End) return type_;
    for (;;) {
      XmlNodeType node;
      const HRESULT result = reader_->Read(&node);
      if (result == S_FALSE) {
        if (depth_ > 0) Fail(MX_E_INPUTEND);
        if (!rootSeen_) Fail(WC_E_ROOTELEMENT);
        return type_ = XmlNode::End;
      }
      if (FAILED(result)) Fail(result);
      Position();
      switch (node) {
        case XmlNodeType_Element:
          if (depth_ == 0 && rootSeen_) Fail(WC_E_ROOTELEMENT);
          rootSeen_ = true;
          Name();
          ReadAttributes();
          pendingEnd_ = reader_->IsEmptyElement();
          if (!pendingEnd_) ++depth_;
          return type_ = XmlNode::StartElement;
        case XmlNodeType_EndElement:
          // Wine's XmlLite closes what is still open at the end of the file, with the places of
          // the start tags: a place that goes back at the end is a file that ends too soon.
          if (stream_->Ended() && std::pair(line_, column_) < lastPlace_) {
            std::tie(line_, column_) = lastPlace_;
            Fail(MX_E_INPUTEND);
          }
          Name();
          attributeCount_ = 0;
          --depth_;
          return type_ = XmlNode::EndElement;
        case XmlNodeType_Whitespace:  // blanks only: passed over
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
          text_ = Value();
          if (text_.empty()) {
            // Wine's XmlLite answers empty texts without end at the end of a file that stops
            // inside the document.
            if (stream_->Ended() || ++emptyTexts_ > kMostEmptyTexts) Fail(MX_E_INPUTEND);
            break;
          }
          emptyTexts_ = 0;
          if (node == XmlNodeType_Whitespace) break;
          if (depth_ > 0) return type_ = XmlNode::Text;
          // Outside the root element only blanks are allowed (some XmlLites let more pass).
          if (text_.find_first_not_of(" \t\r\n") != std::string::npos) Fail(WC_E_SYNTAX);
          break;
        case XmlNodeType_DocumentType:
          Fail(WC_E_DTDPROHIBITED);
        default:
          break;
      }
    }
  }

  XmlNode type_ = XmlNode::StartElement;
  std::string name_, uri_, text_;
  std::vector<AttributeValue> attributes_;
  size_t attributeCount_ = 0;
  int line_ = 1, column_ = 1;

 private:
  [[noreturn]] void Fail(HRESULT result) {
    if (result != static_cast<HRESULT>(MX_E_INPUTEND)) Position();
    if (stream_->ErrorPlaced()) {
      fault_ = stream_->Error();
      throw Exception(fault_);
    }
    const std::string what = stream_->Error().empty() ? Describe(result) : stream_->Error();
    fault_ = path_ + ":" + std::to_string(line_) + ":" + std::to_string(column_) + ": " + what;
    throw Exception(fault_);
  }

  void Position() {
    lastPlace_ = std::max(lastPlace_, std::pair(line_, column_));
    UINT line = 0, column = 0;
    if (SUCCEEDED(reader_->GetLineNumber(&line))) line_ = static_cast<int>(line);
    if (SUCCEEDED(reader_->GetLinePosition(&column))) column_ = static_cast<int>(column);
  }

  std::string Value() {
    const WCHAR* text = nullptr;
    UINT size = 0;
    if (FAILED(reader_->GetValue(&text, &size))) return {};
    // Control characters XML does not allow, which some XmlLites let pass from a reference.
    for (UINT i = 0; i < size; ++i) {
      if (text[i] < 0x20 && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') {
        Fail(WC_E_XMLCHARACTER);
      }
    }
    return Utf8(text, size);
  }

  void Name() {
    const WCHAR* text = nullptr;
    UINT size = 0;
    name_ = SUCCEEDED(reader_->GetLocalName(&text, &size)) ? Utf8(text, size) : std::string();
    uri_ = SUCCEEDED(reader_->GetNamespaceUri(&text, &size)) ? Utf8(text, size) : std::string();
    // A prefix that was never declared (some XmlLites let it pass: they lose the prefix, and
    // give the element no namespace or the default one).
    const WCHAR* prefix = nullptr;
    UINT prefixSize = 0;
    if (SUCCEEDED(reader_->GetQualifiedName(&text, &size)) &&
        std::find(text, text + size, L':') != text + size &&
        (uri_.empty() || FAILED(reader_->GetPrefix(&prefix, &prefixSize)) || prefixSize == 0)) {
      Fail(NC_E_UNDECLAREDPREFIX);
    }
  }

  void ReadAttributes() {
    attributeCount_ = 0;
    for (HRESULT at = reader_->MoveToFirstAttribute(); at == S_OK;
         at = reader_->MoveToNextAttribute()) {
      if (attributeCount_ == attributes_.size()) attributes_.emplace_back();
      AttributeValue& attribute = attributes_[attributeCount_++];
      const WCHAR* text = nullptr;
      UINT size = 0;
      attribute.name = SUCCEEDED(reader_->GetLocalName(&text, &size)) ? Utf8(text, size) : "";
      attribute.uri = SUCCEEDED(reader_->GetNamespaceUri(&text, &size)) ? Utf8(text, size) : "";
      attribute.namespaced = !attribute.uri.empty();
      attribute.value = Value();
      // An attribute given twice (some XmlLites let it pass).
      for (size_t i = 0; i + 1 < attributeCount_; ++i) {
        if (attributes_[i].name == attribute.name && attributes_[i].uri == attribute.uri) {
          Fail(WC_E_UNIQUEATTRIBUTE);
        }
      }
    }
    reader_->MoveToElement();
  }

  void Release() {
    if (reader_) reader_->Release();
    reader_ = nullptr;
    if (stream_) stream_->Release();
    stream_ = nullptr;
  }

  std::string path_;
  FileStream* stream_;
  IXmlReader* reader_ = nullptr;
  static constexpr int kMostEmptyTexts = 1000;
  bool pendingEnd_ = false;
  int depth_ = 0;  // of the open elements
  bool rootSeen_ = false;
  int emptyTexts_ = 0;                   // one after the other
  std::pair<int, int> lastPlace_{1, 1};  // the furthest line and column so far
  std::string fault_;
};

XmlReader::XmlReader(const std::string& path)
    : path_(path), parser_(std::make_unique<Parser>(path)) {}

XmlReader::~XmlReader() = default;

XmlNode XmlReader::Next() { return parser_->Next(); }

std::string_view XmlReader::LocalName() const {
  return parser_->type_ == XmlNode::Text ? std::string_view() : parser_->name_;
}

std::string_view XmlReader::NamespaceUri() const {
  return parser_->type_ == XmlNode::Text ? std::string_view() : parser_->uri_;
}

std::optional<std::string_view> XmlReader::Attribute(std::string_view localName) const {
  if (parser_->type_ != XmlNode::StartElement) return std::nullopt;
  for (size_t i = 0; i < parser_->attributeCount_; ++i) {
    const auto& attribute = parser_->attributes_[i];
    if (!attribute.namespaced && attribute.name == localName) return attribute.value;
  }
  return std::nullopt;
}

std::string_view XmlReader::Text() const {
  return parser_->type_ == XmlNode::Text ? std::string_view(parser_->text_) : std::string_view();
}

int XmlReader::Line() const { return parser_->line_; }
int XmlReader::Column() const { return parser_->column_; }
