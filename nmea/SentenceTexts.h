#pragma once
// A sentence in the forms the outputs take. The moving map's own form has time and date
// "000000"; the standard one carries the UTC time and date of the fix that any NMEA consumer
// accepts.
#include <string>

enum class SentenceForm { Map, Standard };

enum class SentenceKind { Rmc, Gga, Other };

// One sentence, "$" + body + "*" + checksum without a line end, in each form; a form nobody
// wants stays empty.
struct SentenceTexts {
  std::string map;
  std::string standard;
  const std::string& In(SentenceForm form) const {
    return form == SentenceForm::Map ? map : standard;
  }
};
