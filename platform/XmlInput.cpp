#include "platform/XmlInput.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "platform/Exceptions.h"

namespace {

constexpr size_t kBlock = 64 * 1024;
// The XML declaration is looked for in this many first bytes.
constexpr size_t kDeclarationMost = 1024;

// windows-1252's characters for 0x80 to 0x9F; the five bytes it leaves free stand for the C1
// controls of the same number, as Windows has them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The code point of a byte; 0 for a byte the encoding does not have.
char32_t CodePoint(XmlSingleByte encoding, unsigned char byte) {
  if (byte < 0x80) return byte;
  switch (encoding) {
    case XmlSingleByte::Ascii:
      return 0;
    case XmlSingleByte::Windows1252:
      return byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    case XmlSingleByte::Latin9:
      switch (byte) {
        case 0xA4:
          return 0x20AC;
        case 0xA6:
          return 0x0160;
        case 0xA8:
          return 0x0161;
        case 0xB4:
          return 0x017D;
        case 0xB8:
          return 0x017E;
        case 0xBC:
          return 0x0152;
        case 0xBD:
          return 0x0153;
        case 0xBE:
          return 0x0178;
        default:
          return byte;
      }
    default:
      return byte;
  }
}

const char* EncodingName(XmlSingleByte encoding) {
  switch (encoding) {
    case XmlSingleByte::Latin1:
      return "ISO-8859-1";
    case XmlSingleByte::Latin9:
      return "ISO-8859-15";
    case XmlSingleByte::Windows1252:
      return "windows-1252";
    case XmlSingleByte::Ascii:
      return "US-ASCII";
    default:
      return "UTF-8";
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

XmlSingleByte EncodingNamed(std::string_view name) {
  struct Name {
    XmlSingleByte encoding;
    std::initializer_list<std::string_view> names;
  };
  static const Name kNames[] = {
      {XmlSingleByte::Latin1,
       {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "Latin1", "Latin-1", "L1", "IBM819", "CP819",
        "ISO-IR-100", "csISOLatin1"}},
      {XmlSingleByte::Latin9, {"ISO-8859-15", "ISO_8859-15", "ISO8859-15", "Latin-9", "Latin9"}},
      {XmlSingleByte::Windows1252, {"windows-1252", "cp1252"}},
      {XmlSingleByte::Ascii, {"US-ASCII", "ASCII", "ANSI_X3.4-1968", "ISO646-US", "csASCII"}},
  };
  for (const Name& entry : kNames) {
    for (std::string_view known : entry.names) {
      if (SameLetters(name, known)) return entry.encoding;
    }
  }
  return XmlSingleByte::None;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

XmlSingleByte DeclaredSingleByte(std::string_view head, size_t* begin, size_t* end) {
  // '<?xml' S, then pseudo-attributes (name Eq quoted value, each after blanks) up to '?>'.
  if (head.substr(0, 5) != "<?xml" || head.size() < 6 || !IsBlank(head[5])) {
    return XmlSingleByte::None;
  }
  size_t at = 5;
  for (;;) {
    const size_t blanks = at;
    while (at < head.size() && IsBlank(head[at])) ++at;
    const size_t nameBegin = at;
    while (at < head.size() && ((head[at] >= 'a' && head[at] <= 'z'))) ++at;
    if (at == nameBegin || nameBegin == blanks) return XmlSingleByte::None;
    const std::string_view name = head.substr(nameBegin, at - nameBegin);
    while (at < head.size() && IsBlank(head[at])) ++at;
    if (at >= head.size() || head[at] != '=') return XmlSingleByte::None;
    ++at;
    while (at < head.size() && IsBlank(head[at])) ++at;
    if (at >= head.size() || (head[at] != '"' && head[at] != '\'')) return XmlSingleByte::None;
    const size_t close = head.find(head[at], at + 1);
    if (close == std::string_view::npos) return XmlSingleByte::None;
    const std::string_view value = head.substr(at + 1, close - at - 1);
    at = close + 1;
    if (name == "encoding") {
      if (begin) *begin = blanks;
      if (end) *end = at;
      return EncodingNamed(value);
    }
  }
}

XmlInput::XmlInput(const std::string& path) : path_(path), file_(path) {
  // The declaration, whole, before anything is decoded (a pipe may give it in pieces).
  std::string head(kDeclarationMost, '\0');
  size_t got = 0;
  while (got < kDeclarationMost) {
    const size_t more = file_.Read(head.data() + got, kDeclarationMost - got);
    if (more == 0) {
      ended_ = true;
      break;
    }
    got += more;
    const std::string_view seen(head.data(), got);
    if (seen.substr(0, 5) != std::string_view("<?xml").substr(0, got) ||
        seen.find("?>") != std::string_view::npos) {
      break;
    }
  }
  head.resize(got);
  wide_ = head.size() >= 2 && head[0] == '\xFF' && head[1] == '\xFE';
  size_t begin = 0, end = 0;
  encoding_ = DeclaredSingleByte(head, &begin, &end);
  if (encoding_ == XmlSingleByte::None) {
    out_ = std::move(head);
    return;
  }
  head.replace(begin, end - begin, end - begin, ' ');
  Decode(head.data(), head.size());
}

size_t XmlInput::Read(char* buffer, size_t size) {
  if (outAt_ == out_.size()) {
    out_.clear();
    outAt_ = 0;
    if (!fault_.empty()) throw Exception(fault_);
    if (ended_) return 0;
    if (encoding_ == XmlSingleByte::None) {
      const size_t got = file_.Read(buffer, size);
      ended_ = got == 0;
      return got;
    }
    std::string block(kBlock, '\0');
    const size_t got = file_.Read(block.data(), block.size());
    if (got == 0) {
      ended_ = true;
      return 0;
    }
    Decode(block.data(), got);
    if (out_.empty()) throw Exception(fault_);
  }
  const size_t given = std::min(size, out_.size() - outAt_);
  out_.copy(buffer, given, outAt_);
  outAt_ += given;
  return given;
}

void XmlInput::Decode(const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const char32_t c = CodePoint(encoding_, byte);
    if (c == 0 && byte != 0) {
      char what[96];
      std::snprintf(what, sizeof what,
                    "byte 0x%02X is not a character of %s, the declared encoding", byte,
                    EncodingName(encoding_));
      fault_ = path_ + ":" + std::to_string(line_) + ":" + std::to_string(column_) + ": " + what;
      ended_ = true;
      return;
    }
    if (c < 0x80) {
      out_.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out_.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out_.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out_.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    // CR LF, CR and LF each end a line.
    if (byte == '\r' || (byte == '\n' && !afterCr_)) {
      ++line_;
      column_ = 1;
    } else if (byte != '\n') {
      ++column_;
    }
    afterCr_ = byte == '\r';
  }
}
