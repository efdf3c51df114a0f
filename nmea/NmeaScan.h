#pragma once
// Reading NMEA 0183 sentences: the split at the checksum and commas, and the fields read by a
// short string of field kinds, one letter a field. Every reader of sentences (the log reader, the
// page's reading of a cycle, the stand-in moving map) reads through here. Nothing is allocated.
//
// This header stands on the standard library alone: the stand-in moving map, which sees nothing
// else of the product, reads its sentences with it too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// A sentence split at its commas: "$" or "!", the address ("GPRMC"), then the fields up to the
// checksum. Fields beyond kMaxNmeaFields are not kept (no sentence read here has that many).
inline constexpr int kMaxNmeaFields = 40;
struct NmeaSentence {
  std::string_view address;
  std::array<std::string_view, kMaxNmeaFields> fields;
  int fieldCount = 0;

  // The field at `index`, or the empty text when the sentence has fewer.
  std::string_view Field(int index) const { return index < fieldCount ? fields[index] : ""; }
  // The sentence formatter, the last three letters of the address ("RMC"); empty for shorter ones.
  std::string_view Formatter() const {
    return address.size() >= 5 ? address.substr(address.size() - 3) : std::string_view();
  }
};

enum class SentenceSplit { Ok, NotASentence, BadChecksum };

// Splits `line` ("$" or "!" first; trailing blanks ignored; printable ASCII only). A checksum
// "*HH" (either case) must match the exclusive-or of the bytes between the start and the "*"; a
// sentence without one is taken as it is.
SentenceSplit SplitSentence(std::string_view line, NmeaSentence& sentence);

// The exclusive-or of all bytes of a sentence's body (what lies between "$" and "*").
unsigned NmeaChecksumOf(std::string_view body);
// Whether `given` is two hexadecimal digits (either case) that are the checksum of `body`.
bool ChecksumMatches(std::string_view given, std::string_view body);

// The readers of single field texts the kinds are made of: false for a text that does not read,
// the empty one included.
bool ParseTimeOfDay(std::string_view field, int32_t& millisecond);
bool ParseShortDate(std::string_view field, int32_t& dayNumber);
// False as well for a position beyond 90 or 180 degrees or a hemisphere of the other axis.
bool ParseLatitude(std::string_view value, std::string_view hemisphere, double& degrees);
bool ParseLongitude(std::string_view value, std::string_view hemisphere, double& degrees);
// Digits and one point only: no exponents, no "inf" or "nan".
bool ParseNmeaNumber(std::string_view field, double& value);
// Digits with an optional "-".
bool ParseWholeNumber(std::string_view field, int32_t& value);

// The field kinds, each the letter of one field (two for a position) and what it reads into:
//   't'  time of day, "hhmmss" with an optional fraction: std::optional<int32_t>, milliseconds
//        since midnight
//   'd'  date, "ddmmyy" (years 80-99 are 1980-1999, the others 2000-2079): std::optional<int32_t>,
//        the day number
//   'l'  latitude, "ddmm.mmm" and "N"/"S" (two fields): std::optional<double>, signed degrees
//   'o'  longitude, "dddmm.mmm" and "E"/"W" (two fields): std::optional<double>
//   'f'  a plain decimal number ("12", "-3.5", "+3"): std::optional<double>
//   'i'  a whole number ("7", "-2"): std::optional<int32_t>
//   'c'  one character: char, '\0' for an empty field
//   's'  the field's text as it is: std::string_view
//   '_'  a field passed over
// An empty field, or one beyond the sentence's end, leaves its target empty (a position: an empty
// degrees field). A field that does not read as its kind leaves it empty too, and is a fault.
//
// The kinds, one letter a field, are known when the reader is compiled: a letter that is no kind,
// or a target of another type than its kind, does not compile, and each reader is straight code.
template <size_t N>
struct ScanKinds {
  char letters[N]{};
  consteval ScanKinds(const char (&kinds)[N]) {
    for (size_t i = 0; i < N; ++i) letters[i] = kinds[i];
  }
  static constexpr size_t kSize = N - 1;  // without the closing nul
};

// The kinds whose fields did not read, one bit each by place in the kinds (bit 0 the first);
// 0 when all read. What a fault means is the reader's to say: a void fix's position may be
// nothing a receiver meant.
using ScanFaults = uint64_t;
constexpr ScanFaults ScanFault(int kindIndex) { return ScanFaults{1} << kindIndex; }

namespace nmea_scan {

// For each kind that has a target: its letter, its place among the kinds and its first field.
template <size_t Targets>
struct Plan {
  std::array<char, Targets> letter{};
  std::array<int, Targets> kind{}, field{};
};

template <auto kinds>
consteval size_t TargetCount() {
  size_t count = 0;
  for (size_t i = 0; i < kinds.kSize; ++i) count += kinds.letters[i] != '_';
  return count;
}

template <auto kinds>
consteval auto MakePlan() {
  static_assert(kinds.kSize <= 64, "one fault bit a kind");
  Plan<TargetCount<kinds>()> plan;
  size_t target = 0;
  int field = 0;
  for (size_t i = 0; i < kinds.kSize; ++i) {
    const char letter = kinds.letters[i];
    if (letter != '_') {
      plan.letter[target] = letter;
      plan.kind[target] = static_cast<int>(i);
      plan.field[target] = field;
      ++target;
    }
    field += letter == 'l' || letter == 'o' ? 2 : 1;
  }
  return plan;
}

template <class T, class Parse>
bool ReadOptional(std::string_view text, std::optional<T>& target, Parse parse) {
  target.reset();
  if (text.empty()) return true;
  T value{};
  if (!parse(text, value)) return false;
  target = value;
  return true;
}

template <char letter, class T>
bool Read(const NmeaSentence& sentence, int at, T& target) {
  const std::string_view text = sentence.Field(at);
  if constexpr (letter == 't' || letter == 'd' || letter == 'i') {
    static_assert(std::is_same_v<T, std::optional<int32_t>>, "'t', 'd', 'i': optional<int32_t>");
    return ReadOptional(text, target, [](std::string_view field, int32_t& value) {
      if constexpr (letter == 't') return ParseTimeOfDay(field, value);
      if constexpr (letter == 'd') return ParseShortDate(field, value);
      if constexpr (letter == 'i') return ParseWholeNumber(field, value);
    });
  } else if constexpr (letter == 'l' || letter == 'o') {
    static_assert(std::is_same_v<T, std::optional<double>>, "'l', 'o': optional<double>");
    const std::string_view hemisphere = sentence.Field(at + 1);
    return ReadOptional(text, target, [hemisphere](std::string_view value, double& degrees) {
      return letter == 'l' ? ParseLatitude(value, hemisphere, degrees)
                           : ParseLongitude(value, hemisphere, degrees);
    });
  } else if constexpr (letter == 'f') {
    static_assert(std::is_same_v<T, std::optional<double>>, "'f': optional<double>");
    return ReadOptional(text, target, ParseNmeaNumber);
  } else if constexpr (letter == 'c') {
    static_assert(std::is_same_v<T, char>, "'c': char");
    target = text.size() == 1 ? text[0] : '\0';
    return text.size() <= 1;
  } else if constexpr (letter == 's') {
    static_assert(std::is_same_v<T, std::string_view>, "'s': std::string_view");
    target = text;
    return true;
  } else {
    static_assert(letter == 't', "no such field kind");
    return false;
  }
}

}  // namespace nmea_scan

// Reads the fields of `sentence` from the first by `kinds`, one target for each kind but '_', in
// their order: NmeaScan<"tlo">(sentence, &time, &latitude, &longitude).
template <ScanKinds kinds, class... Targets>
ScanFaults NmeaScan(const NmeaSentence& sentence, Targets*... targets) {
  static constexpr auto plan = nmea_scan::MakePlan<kinds>();
  static_assert(plan.letter.size() == sizeof...(Targets), "one target for each kind but '_'");
  return [&]<size_t... I>(std::index_sequence<I...>) {
    ScanFaults faults = 0;
    ((faults |= nmea_scan::Read<plan.letter[I]>(sentence, plan.field[I], *targets)
                    ? 0
                    : ScanFault(plan.kind[I])),
     ...);
    return faults;
  }
  (std::index_sequence_for<Targets...>());
}
