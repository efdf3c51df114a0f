// A GeoJSON file read to its end by each JSON reader the GeoJSON source could stand on, one core,
// as fast as it goes: nlohmann-json's SAX parser (events alone, and into GeoJsonHandler, as the
// source read it before), RapidJSON's Reader where its headers are found (its default and its
// full-precision numbers, the latter being what reads the values exactly) and the source's own
// JsonReader. Seconds of each, best of RUNS.
//   bench_json_read FILE.geojson [RUNS]
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "formats/GeoJsonHandler.h"
#include "formats/JsonReader.h"
#include "platform/TextInput.h"

#ifdef TRAILCAST_HAVE_RAPIDJSON
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>
#endif

namespace {

constexpr size_t kBlock = 64 * 1024;

// A file's bytes a block at a time as an input iterator, as the source handed them to nlohmann.
struct Blocks {
  explicit Blocks(const char* path) : file(std::fopen(path, "rb")), buffer(new char[kBlock]) {}
  ~Blocks() { std::fclose(file); }
  bool AtEnd() {
    if (pos < end) return false;
    end = std::fread(buffer.get(), 1, kBlock, file);
    pos = 0;
    return end == 0;
  }
  FILE* file;
  std::unique_ptr<char[]> buffer;
  size_t pos = 0, end = 0;
};

class BlockByte {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;
  BlockByte() = default;
  explicit BlockByte(Blocks* blocks) : blocks_(blocks) {}
  char operator*() const { return blocks_->buffer[blocks_->pos]; }
  BlockByte& operator++() {
    ++blocks_->pos;
    return *this;
  }
  BlockByte operator++(int) {
    BlockByte before = *this;
    ++blocks_->pos;
    return before;
  }
  bool operator==(const BlockByte& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const BlockByte& other) const { return !(*this == other); }

 private:
  bool AtEnd() const { return !blocks_ || blocks_->AtEnd(); }
  Blocks* blocks_ = nullptr;
};

struct NullSax {
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(int64_t) { return true; }
  bool number_unsigned(uint64_t) { return true; }
  bool number_float(double value, const std::string&) { return sum += value, true; }
  bool string(std::string&) { return true; }
  bool binary(std::vector<uint8_t>&) { return true; }
  bool start_object(size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t, const std::string&, const nlohmann::json::exception&) { return false; }
  double sum = 0;
};

struct HandlerSax : NullSax {
  explicit HandlerSax(GeoJsonHandler& to) : handler(to) {}
  bool null() { return handler.null(); }
  bool boolean(bool value) { return handler.boolean(value); }
  bool number_integer(int64_t value) { return handler.number_integer(value); }
  bool number_unsigned(uint64_t value) { return handler.number_unsigned(value); }
  bool number_float(double value, const std::string& text) {
    return handler.number_float(value, text);
  }
  bool string(std::string& value) { return handler.string(value); }
  bool start_object(size_t size) { return handler.start_object(size); }
  bool key(std::string& name) { return handler.key(name); }
  bool end_object() { return handler.end_object(); }
  bool start_array(size_t size) { return handler.start_array(size); }
  bool end_array() { return handler.end_array(); }
  GeoJsonHandler& handler;
};

#ifdef TRAILCAST_HAVE_RAPIDJSON
struct RapidNull : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RapidNull> {
  bool Default() { return true; }
  bool Double(double value) { return sum += value, true; }
  double sum = 0;
};

struct RapidHandler {
  explicit RapidHandler(GeoJsonHandler& to) : handler(to) {}
  bool Null() { return handler.null(); }
  bool Bool(bool value) { return handler.boolean(value); }
  bool Int(int value) { return handler.number_integer(value); }
  bool Uint(unsigned value) { return handler.number_unsigned(value); }
  bool Int64(int64_t value) { return handler.number_integer(value); }
  bool Uint64(uint64_t value) { return handler.number_unsigned(value); }
  bool Double(double value) { return handler.number_float(value, text); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return true; }
  bool String(const char* value, rapidjson::SizeType size, bool) {
    text.assign(value, size);
    return handler.string(text);
  }
  bool Key(const char* value, rapidjson::SizeType size, bool) {
    text.assign(value, size);
    return handler.key(text);
  }
  bool StartObject() { return handler.start_object(0); }
  bool EndObject(rapidjson::SizeType) { return handler.end_object(); }
  bool StartArray() { return handler.start_array(0); }
  bool EndArray(rapidjson::SizeType) { return handler.end_array(); }
  GeoJsonHandler& handler;
  std::string text;
};

template <unsigned kFlags, typename Handler>
void RapidRead(const char* path, Handler& handler) {
  FILE* file = std::fopen(path, "rb");
  std::unique_ptr<char[]> buffer(new char[kBlock]);
  rapidjson::FileReadStream stream(file, buffer.get(), kBlock);
  rapidjson::Reader reader;
  reader.Parse<kFlags>(stream, handler);
  std::fclose(file);
}
#endif

double Best(int runs, const std::function<void()>& read) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    read();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_json_read FILE.geojson [RUNS]\n");
    return 2;
  }
  const char* path = argv[1];
  const int runs = argc > 2 ? std::stoi(argv[2]) : 3;
  int64_t points = 0;
  const auto count = [&](const GeoJsonPoint&) { return ++points, true; };
  const auto row = [&](const char* what, double seconds) {
    std::printf("%-48s %6.3f s  %lld points\n", what, seconds,
                static_cast<long long>(points / runs));
    points = 0;
  };
  row("nlohmann-json SAX, events only", Best(runs, [&] {
        Blocks blocks(path);
        NullSax sax;
        nlohmann::json::sax_parse(BlockByte(&blocks), BlockByte(), &sax);
      }));
  row("nlohmann-json SAX into GeoJsonHandler", Best(runs, [&] {
        Blocks blocks(path);
        GeoJsonHandler handler(count);
        HandlerSax sax(handler);
        nlohmann::json::sax_parse(BlockByte(&blocks), BlockByte(), &sax);
      }));
#ifdef TRAILCAST_HAVE_RAPIDJSON
  row("RapidJSON Reader, events only", Best(runs, [&] {
        RapidNull handler;
        RapidRead<rapidjson::kParseDefaultFlags>(path, handler);
      }));
  row("RapidJSON Reader, full precision, events only", Best(runs, [&] {
        RapidNull handler;
        RapidRead<rapidjson::kParseFullPrecisionFlag>(path, handler);
      }));
  row("RapidJSON Reader, full precision, into handler", Best(runs, [&] {
        GeoJsonHandler geo(count);
        RapidHandler handler(geo);
        RapidRead<rapidjson::kParseFullPrecisionFlag>(path, handler);
      }));
#endif
  row("JsonReader into GeoJsonHandler", Best(runs, [&] {
        GeoJsonHandler handler(count);
        JsonReader reader{TextInput(path), handler};
        reader.Read();
      }));
  return 0;
}
