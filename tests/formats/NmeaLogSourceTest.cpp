// NMEA logs: an epoch per time of fix whatever the talker, the position, altitude, speed and
// course of each, dates from RMC and ZDA carried across epochs and midnight, every line of an
// epoch recorded as read, and lines that cannot be trusted skipped and counted.
#include "formats/NmeaLogSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>

#include <fstream>
#endif

#include "nmea/PositionSentences.h"
#include "platform/Exceptions.h"
#include "tests/formats/FormatTestSupport.h"
#include "tests/support/TempFiles.h"

namespace {

// "$" + body + "*HH".
// A sentence with its checksum: "$" (or "!") + body + "*HH".
std::string Sentence(char start, const std::string& body) {
  std::string sentence = start + body;
  AppendNmeaChecksum(sentence);
  return sentence;
}
// The checksum is computed from the body, so a line built this way can be refused only for what
// its fields say.
std::string S(const std::string& body) { return Sentence('$', body); }
std::string A(const std::string& body) { return Sentence('!', body); }

// The end follows every line, the last included.
std::string Log(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The file must stay until ReadAll has returned, so the records are collected here before it goes.
std::vector<Record> ReadLog(const std::string& text) {
  TempFile file(text, ".nmea");
  NmeaLogSource source(file.Path());
  return ReadAll(source);
}

// Sentences with the same time of fix join one epoch even when talkers differ: GNRMC and GNGGA at
// 101500 make one record. GPVTG has no time and joins the epoch that is open, so seven lines give
// five records.
TEST(NmeaLogSource, TalkersAndSentenceKindsMakeOneEpochPerTimeOfFix) {
  const std::vector<std::string> lines = {
      S("GNRMC,101500.00,A,4706.000,N,00830.000,E,12.5,270.0,010524,,,A"),
      S("GNGGA,101500.00,4706.000,N,00830.000,E,1,12,0.8,400.0,M,47.0,M,,"),
      S("GPRMC,101501.00,A,4706.600,N,00830.000,W,,,010524,,,A"),
      S("GPVTG,90.0,T,,M,3.5,N,6.5,K,A"),
      S("GLGNS,101502.00,3354.000,S,15112.000,E,AN,10,0.9,-12.0,20.0,,"),
      S("GAGLL,3354.000,S,15112.600,E,101503.00,A,A"),
      S("BDGGA,101504.00,0000.000,N,00000.000,E,2,07,1.1,,M,,M,,"),
  };
  TempFile file(Log(lines), ".nmea");
  NmeaLogSource source(file.Path());
  const std::vector<Record> records = ReadAll(source);
  ASSERT_EQ(records.size(), 5u);
  struct Expected {
    // The log gives metres, while the point is held in feet: 400 m is 400 / 0.3048, about 1312.3.
    double latitude, longitude, altitudeFeet;
    int second;
    // Empty when the epoch holds no RMC or VTG with the value; a missing speed is not a speed of
    // 0.
    std::optional<double> speed, course;
    size_t lines;
  };
  const Expected expected[] = {
      {47.1, 8.5, 400 / 0.3048, 0, 12.5, 270.0, 2},
      {47.11, -8.5, kMissingField, 1, 3.5, 90.0, 2},  // RMC without motion: VTG's
      {-33.9, 151.2, -12 / 0.3048, 2, std::nullopt, std::nullopt, 1},
      {-33.9, 151.21, kMissingField, 3, std::nullopt, std::nullopt, 1},
      {0, 0, kMissingField, 4, std::nullopt, std::nullopt, 1},
  };
  // Runs on across the records, so the comparison also proves that no line is lost, repeated or
  // moved to another epoch.
  size_t line = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const SourcePoint& point = records[i].point;
    EXPECT_EQ(records[i].kind, SourceRead::Point);
    EXPECT_NEAR(point.point.latitude, expected[i].latitude, 1e-12);
    EXPECT_NEAR(point.point.longitude, expected[i].longitude, 1e-12);
    EXPECT_DOUBLE_EQ(point.point.altitude, expected[i].altitudeFeet);
    EXPECT_NEAR(point.point.time, Moment(2024, 5, 1, 10, 15, expected[i].second), 1e-9);
    EXPECT_EQ(point.speedKnots, expected[i].speed);
    EXPECT_EQ(point.courseDegrees, expected[i].course);
    // The times were read from the log's own sentences.
    EXPECT_FALSE(point.timeFromClock);
    ASSERT_EQ(point.recordedSentences.size(), expected[i].lines);
    for (const std::string& sentence : point.recordedSentences) EXPECT_EQ(sentence, lines[line++]);
  }
  EXPECT_EQ(source.SkippedLines(), 0);
  EXPECT_TRUE(source.HasTimes());
}

TEST(NmeaLogSource, EveryLineOfAnEpochIsRecordedExactlyAsReadWhateverTheLineEnds) {
  // The first six lines belong to the fix at 120000 and the last two to 120001. Lines without a
  // time of fix stay with the open epoch, and even one without a checksum is kept.
  const std::vector<std::string> lines = {
      A("AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0"),  // before the first fix: its epoch
      S("GPRMC,120000,A,4706.000,N,00830.000,E,0.0,0.0,010524,,"),
      S("SDDBT,12.3,f,3.7,M,2.0,F"),
      S("WIMWV,214.8,R,0.1,K,A") + "  ",  // trailing blanks stay in the record
      S("PGRME,15.0,M,45.0,M,25.0,M"),
      "$GPTXT,01,01,02,no checksum here",
      S("GPRMC,120001,A,4706.000,N,00830.000,E,0.0,0.0,010524,,"),
      A("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0"),
  };
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    // The extra line ends make blank lines, which must neither be recorded nor begin an epoch.
    const std::vector<Record> records = ReadLog(Log(lines, end) + "\r\n\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].point.recordedSentences,
              std::vector<std::string>(lines.begin(), lines.begin() + 6));
    EXPECT_EQ(records[1].point.recordedSentences,
              std::vector<std::string>(lines.begin() + 6, lines.end()));
  }
}

// One point is handed to every read, and the line texts of the epochs before are kept for those
// after: an epoch of few lines after one of many records only its own, whole.
TEST(NmeaLogSource, EpochsOfManyAndFewLinesRecordOnlyTheirOwn) {
  const auto rmc = [](int second) {
    return S("GPRMC,1200" + std::to_string(10 + second) +
             ",A,4706.000,N,00830.000,E,0.0,0.0,010524,,");
  };
  const std::vector<std::vector<std::string>> epochs = {
      {rmc(0), S("SDDBT,12.3,f,3.7,M,2.0,F"), A("AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0")},
      {rmc(1)},
      {rmc(2), S("GPTXT,1"), S("SDDBT,1.0,f,0.3,M,0.2,F"), S("GPTXT,2"), S("GPTXT,3")},
      {rmc(3), S("GPXTE,A,A,0.67,L,N")},
      {rmc(4)},
      {rmc(5), S("WIMWV,214.8,R,0.1,K,A"), S("GPTXT,4")},
  };
  std::vector<std::string> lines;
  for (const auto& epoch : epochs) lines.insert(lines.end(), epoch.begin(), epoch.end());
  const std::vector<Record> records = ReadLog(Log(lines));
  ASSERT_EQ(records.size(), epochs.size());
  for (size_t i = 0; i < epochs.size(); ++i)
    EXPECT_EQ(records[i].point.recordedSentences, epochs[i]) << "epoch " << i;
}

TEST(NmeaLogSource, LinesThatCannotBeTrustedAreSkippedCountedAndNeverRecorded) {
  // Put before and after each bad line. Both copies have the time 120000, so they make one epoch
  // if the line between them is ignored.
  const std::string good = S("GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,");
  // Where a line has a readable time it is 120001, and the wrong positions lie away from 47.1; had
  // any part been taken, there would be a second record or another latitude. Except for the first
  // two and the last two, the checksums are right, so the fields themselves must be checked.
  const std::string bad[] = {
      "$GPGGA,120001,4800.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,*00",       // wrong checksum
      S("GPGGA,120001,4800.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,") + "0",  // three digits
      S("GPGGA,120001,48x0.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,"),        // broken latitude
      S("GPGGA,120001,9100.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,"),        // beyond the pole
      S("GPGGA,120001,4800.000,N,18100.000,E,1,08,0.9,400.0,M,,M,,"),        // beyond 180
      S("GPGGA,120001,4860.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,"),        // 60 minutes
      S("GPGGA,120001,4800.000,X,00830.000,E,1,08,0.9,400.0,M,,M,,"),        // hemisphere
      S("GPGGA,126001,4800.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,"),        // 60 minutes of time
      S("GPGGA,1201,4800.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,"),          // short time
      S("GPGGA,120001,4800.000,N,00830.000,E,1,08,0.9,4x0.0,M,,M,,"),        // altitude
      S("GPGGA,120001,4800.000,N,00830.000,E,Q,08,0.9,400.0,M,,M,,"),        // quality
      S("GPGGA,120001,4800.000,N"),                                          // cut short
      S("GPRMC,120001,A,4800.000,N,00830.000,E,1.0,2.0,320524,,"),           // 32 May
      S("GPRMC,120001,A,4800.000,N,00830.000,E,fast,2.0,010524,,"),          // speed
      S("GPZDA,120001,32,05,2024,,"),                                        // ZDA's day
      S("GPZDA,120001,01,05,20236000000,,"),                                 // no int's year
      S("GPVTG,abc,T,,M,3.5,N,6.5,K,A"),                                     // VTG's course
      "GPGGA,120001,4800.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,",           // no "$"
      "garbage",
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    TempFile file(Log({good, line, good}), ".nmea");
    NmeaLogSource source(file.Path());
    const std::vector<Record> records = ReadAll(source);
    ASSERT_EQ(records.size(), 1u);  // the bad line does not even begin an epoch
    EXPECT_EQ(records[0].point.recordedSentences, std::vector<std::string>({good, good}));
    EXPECT_NEAR(records[0].point.point.latitude, 47.1, 1e-12);
    // A refused line is counted once, and the good ones around it are not counted.
    EXPECT_EQ(source.SkippedLines(), 1);
  }
}

// A receiver says in several ways that it has no fix: status V in RMC and GLL, mode N in an RMC
// whose status is still A, quality 0 in GGA, and N for every system in GNS. Each must win over a
// position that is filled in.
TEST(NmeaLogSource, AVoidFixIsARecordWithoutAPointThatStillCarriesItsLines) {
  const std::vector<std::string> voids[] = {
      {S("GPRMC,120001,V,4800.000,N,00830.000,E,,,010524,,")},
      {S("GPRMC,120001,A,4800.000,N,00830.000,E,,,010524,,,N")},  // mode N
      {S("GPGGA,120001,,,,,0,00,,,M,,M,,")},
      {S("GPGLL,4800.000,N,00830.000,E,120001,V,N")},
      {S("GNGNS,120001,4800.000,N,00830.000,E,NNN,00,,,,,")},
  };
  // Gives the date that the GGA, GLL and GNS cases lack, so the void epoch can be expected on 1
  // May 2024.
  const std::string before = S("GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,");
  for (const std::vector<std::string>& lines : voids) {
    SCOPED_TRACE(lines[0]);
    std::vector<std::string> log = {before};
    log.insert(log.end(), lines.begin(), lines.end());
    TempFile file(Log(log), ".nmea");
    NmeaLogSource source(file.Path());
    SourcePoint point;
    ASSERT_EQ(source.Next(point), SourceRead::Point);
    // Only the void epoch is left, and it has no point to look ahead to.
    EXPECT_EQ(source.PointAhead(), std::nullopt);
    ASSERT_EQ(source.Next(point), SourceRead::NoPoint);
    EXPECT_EQ(point.recordedSentences, lines);
    // A record without a point still has its time, here 12:00:01.
    EXPECT_NEAR(point.point.time, Moment(2024, 5, 1, 12, 0, 1), 1e-9);
    EXPECT_EQ(source.Next(point), SourceRead::End);
    // Saying that there is no fix is valid, so these lines are not counted as skipped, unlike
    // broken ones.
    EXPECT_EQ(source.SkippedLines(), 0);
  }
}

TEST(NmeaLogSource, DatesComeFromRmcOrZdaAndCarryOverToLaterAndEarlierEpochs) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<DayNumberTime> times;
    std::optional<int32_t> given;  // the date given to the source
  };
  const Case cases[] = {
      {"ZDA dates GGA epochs; midnight moves the date on",
       {S("GPGGA,235958,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPZDA,235958,31,12,2024,00,00"),
        S("GPGGA,235959,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGGA,000000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,")},
       {Moment(2024, 12, 31, 23, 59, 58), Moment(2024, 12, 31, 23, 59, 59),
        Moment(2025, 1, 1, 0, 0, 0)},
       std::nullopt},
      {"a ZDA just after midnight dates the fix before it",
       {S("GPGGA,235959.5,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPZDA,000000,01,01,2025,00,00")},
       {Moment(2024, 12, 31, 23, 59, 59, 500)},
       std::nullopt},
      {"fixes before the first date take it, the day before across midnight",
       {S("GPGGA,235959,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGGA,000000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPRMC,000001,A,4706.000,N,00830.000,E,,,010125,,")},
       {Moment(2024, 12, 31, 23, 59, 59), Moment(2025, 1, 1, 0, 0, 0), Moment(2025, 1, 1, 0, 0, 1)},
       std::nullopt},
      {"RMC's date wins over the carried one",
       {S("GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,"),
        S("GPRMC,120001,A,4706.000,N,00830.000,E,,,050524,,")},
       {Moment(2024, 5, 1, 12, 0, 0), Moment(2024, 5, 5, 12, 0, 1)},
       std::nullopt},
      {"years 80 to 99 are the last century",
       {S("GPRMC,120000,A,4706.000,N,00830.000,E,,,010599,,")},
       {Moment(1999, 5, 1, 12, 0, 0)},
       std::nullopt},
      {"a GGA log dated by an RMC after two midnights",
       {S("GPGGA,200000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGGA,060000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGGA,180000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGGA,030000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"), S("GPGSV,1,1,01,05,40,083,46"),
        S("GPRMC,030001,A,4706.000,N,00830.000,E,,,010125,,")},
       {Moment(2024, 12, 30, 20, 0, 0), Moment(2024, 12, 31, 6, 0, 0),
        Moment(2024, 12, 31, 18, 0, 0), Moment(2025, 1, 1, 3, 0, 0), Moment(2025, 1, 1, 3, 0, 1)},
       std::nullopt},
      {"the date given dates a log without one; midnight moves it on",
       {S("GPGGA,235959,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPGLL,4706.000,N,00830.000,E,000000,A,A")},
       {Moment(2024, 12, 31, 23, 59, 59), Moment(2025, 1, 1, 0, 0, 0)},
       EncodeDate(2024, 12, 31)},
      {"the log's own date wins over the one given, also before it",
       {S("GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
        S("GPRMC,120001,A,4706.000,N,00830.000,E,,,010524,,")},
       {Moment(2024, 5, 1, 12, 0, 0), Moment(2024, 5, 1, 12, 0, 1)},
       EncodeDate(2020, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(Log(c.lines), ".nmea");
    NmeaLogSource source(file.Path(), {}, c.given);
    const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
    ASSERT_EQ(points.size(), c.times.size());
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_NEAR(points[i].point.time, c.times[i], 1e-9) << i;
    EXPECT_TRUE(source.HasTimes());
  }
}

TEST(NmeaLogSource, FixesWithoutAnyDateHaveNoTime) {
  TempFile file(Log({S("GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"),
                     S("GPGLL,4706.000,N,00830.000,E,120001,A,A")}),
                ".nmea");
  NmeaLogSource source(file.Path());
  SourcePoint point;
  EXPECT_TRUE(source.HasTimes());
  EXPECT_EQ(source.UndatedKinds(), "");
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.time, kMissingField);
  EXPECT_FALSE(source.HasTimes());
  EXPECT_EQ(source.UndatedKinds(), "GGA, GLL");  // the log's, for the words that refuse it
}

// GGA epochs of 70 bytes, a second apart, far more than are held, then a date.
std::vector<std::string> LongUndatedLog() {
  std::vector<std::string> lines;
  const int epochs = 2 * NmeaLogSource::kMaxHeldBytes / 70;
  char time[16];
  for (int i = 0; i < epochs; ++i) {
    std::snprintf(time, sizeof time, "%02d%02d%02d", i / 3600, i / 60 % 60, i % 60);
    lines.push_back(S(std::string("GPGGA,") + time + ",4706.000,N,00830.000,E,1,08,0.9,,M,,M,,"));
  }
  lines.push_back(S(std::string("GPRMC,") + time + ",A,4706.000,N,00830.000,E,,,010524,,"));
  return lines;
}

TEST(NmeaLogSource, ADateAnywhereInAFileDatesEveryFixBeforeIt) {
  const std::vector<std::string> lines = LongUndatedLog();
  TempFile file(Log(lines), ".nmea");
  NmeaLogSource source(file.Path());
  const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
  ASSERT_EQ(points.size(), lines.size() - 1);
  for (size_t i = 0; i < points.size(); i += 997)
    EXPECT_NEAR(points[i].point.time, Moment(2024, 5, 1, 0, 0, 0) + i / 86400.0, 1e-9) << i;
  EXPECT_TRUE(source.HasTimes());
}

#ifndef _WIN32
// A log that comes through a FIFO, written by a thread of its own: read once, as it comes.
class FifoLog {
 public:
  explicit FifoLog(std::string text) : path_(dir_.File("log.nmea")) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
    writer_ = std::thread([this, text = std::move(text)] { std::ofstream(path_) << text; });
  }
  ~FifoLog() { writer_.join(); }
  const std::string& Path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
  std::thread writer_;
};

TEST(NmeaLogSource, FixesFromAPipeAreHeldForAFirstDateOnlyWithinBoundedMemory) {
  const std::vector<std::string> lines = LongUndatedLog();
  FifoLog fifo(Log(lines));
  NmeaLogSource source(fifo.Path());
  const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
  ASSERT_EQ(points.size(), lines.size() - 1);
  EXPECT_EQ(points.front().point.time, kMissingField);
  EXPECT_NEAR(points.back().point.time, Moment(2024, 5, 1, 0, 0, 0) + (points.size() - 1) / 86400.0,
              1e-9);
  // The last held megabyte of epochs takes the date that came after it.
  const size_t dated = std::count_if(points.begin(), points.end(), [](const SourcePoint& point) {
    return point.point.time != kMissingField;
  });
  EXPECT_GT(dated, NmeaLogSource::kMaxHeldBytes / 2 / 70);
  EXPECT_LT(dated, points.size());
  EXPECT_FALSE(source.HasTimes());
  EXPECT_EQ(source.UndatedKinds(), "GGA");
}
#endif

TEST(NmeaLogSource, LooksAheadToTheNextPointWithoutTakingIt) {
  TempFile file(Log({S("GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,"),
                     S("GPRMC,120001,V,,,,,,,010524,,"),
                     S("GPRMC,120002,A,4712.000,N,00830.000,E,,,010524,,")}),
                ".nmea");
  NmeaLogSource source(file.Path());
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  // Looks past the void epoch at 120001 to the fix at 120002, whose latitude is 47 + 12/60 = 47.2.
  const std::optional<TrackPoint> ahead = source.PointAhead();
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->latitude, 47.2, 1e-12);
  EXPECT_NEAR(ahead->time, Moment(2024, 5, 1, 12, 0, 2), 1e-9);
  EXPECT_FALSE(source.AtEnd());
  // The void epoch still comes next: looking ahead must not drop the records it passed over.
  EXPECT_EQ(source.Next(point), SourceRead::NoPoint);
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_NEAR(point.point.latitude, 47.2, 1e-12);
  // True as soon as the last record is taken, before Next has answered End.
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(source.Next(point), SourceRead::End);
}

// Epochs read ahead after others were handed out come in their order, each with its own lines,
// however many are held at once.
TEST(NmeaLogSource, EpochsReadAheadBetweenThoseHandedOutKeepTheirOrder) {
  const auto rmc = [](int second, bool valid) {
    const std::string time = "1200" + std::to_string(10 + second);
    return S("GPRMC," + time + (valid ? ",A,4706.000,N,00830.000,E" : ",V,,,,") + ",,,010524,,");
  };
  // Two points, then runs of void epochs of growing length before each point.
  std::vector<std::string> lines;
  std::vector<bool> valid;
  int second = 0;
  for (int run : {0, 0, 3, 1, 6, 2, 9}) {
    for (int i = 0; i < run; ++i) {
      lines.push_back(rmc(second++, false));
      valid.push_back(false);
    }
    lines.push_back(rmc(second++, true));
    valid.push_back(true);
  }
  TempFile file(Log(lines), ".nmea");
  NmeaLogSource source(file.Path());
  SourcePoint point;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 2 == 1) {
      ASSERT_TRUE(source.PointAhead());
    }
    ASSERT_EQ(source.Next(point), valid[i] ? SourceRead::Point : SourceRead::NoPoint);
    EXPECT_EQ(point.recordedSentences, std::vector<std::string>{lines[i]});
  }
  EXPECT_EQ(source.Next(point), SourceRead::End);
}

// A UBX navigation frame as a u-blox receiver sends it between its sentences: binary, with line
// ends, "$" and "!" among its bytes.
const std::string kUbx(
    "\xB5\x62\x01\x07\x10\x00\x24\x0A\x0D\x11\x21\x05\x0A\xFF\x00\x24GPGGA,\x7F\xC3\x11", 25);
// A SiRF binary message: start, length, payload, checksum, end.
const std::string kSirf("\xA0\xA2\x00\x09\x02\x24\x21\x0A\x0D\x80\x00\x01\x02\x01\x2C\xB0\xB3", 17);

const std::string kGga0 = S("GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,400.0,M,,M,,");
const std::string kRmc1 = S("GPRMC,120001,A,4706.600,N,00830.000,E,,,010524,,");
const std::string kRmc2 = S("GPRMC,120002,A,4707.200,N,00830.000,E,,,010524,,");

TEST(NmeaLogSource, SentencesAreReadWhateverComesBeforeAndBetweenThem) {
  struct Case {
    const char* what;
    std::string log;
    std::vector<std::vector<std::string>> epochs;  // each point's recorded sentences
    int64_t skipped;
  };
  const Case cases[] = {
      {"binary bytes first, on the first sentence's line",
       kUbx + kGga0 + "\r\n" + kRmc1 + "\r\n",
       {{kGga0}, {kRmc1}},
       0},
      {"UBX frames between the sentences, on their lines and on lines of their own",
       kGga0 + "\r\n" + kUbx + "\r\n" + kUbx + kRmc1 + "\r\n" + kUbx + kUbx + kRmc2 + "\n",
       {{kGga0}, {kRmc1}, {kRmc2}},
       0},
      {"SiRF messages between the sentences",
       kSirf + kGga0 + "\r\n" + kSirf + "\r\n" + kRmc1,
       {{kGga0}, {kRmc1}},
       0},
      {"a line of the logger's own and blank lines first",
       "Logger 2.1 started 2024-05-01\r\n\r\n  \r\n" + kGga0 + "\r\n" + kRmc1 + "\r\n",
       {{kGga0}, {kRmc1}},
       1},
      {"after binary bytes a sentence needs its checksum",
       kGga0 + "\r\n" + kUbx + "$GPGGA,120001,4800.000,N,00830.000,E,1,08,0.9,,M,,M,,\r\n" + kRmc2 +
           "\r\n",
       {{kGga0}, {kRmc2}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(LooksLikeNmea(c.log));
    TempFile file(c.log, ".nmea");
    NmeaLogSource source(file.Path());
    const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
    ASSERT_EQ(points.size(), c.epochs.size());
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_EQ(points[i].recordedSentences, c.epochs[i]) << i;
    EXPECT_EQ(source.SkippedLines(), c.skipped);
  }
}

TEST(NmeaLogSource, OnlyWholeSentencesAreTakenAndFragmentsAreCounted) {
  struct Case {
    const char* what;
    std::string end;  // after kGga0 and kRmc1, each with its line end
    bool whole;       // the end is a sentence of the last epoch
  };
  const Case cases[] = {
      {"a bare \"$GP\" at the end of the file", "$GP", false},
      {"a bare \"$GP\" on a line of its own", "$GP\r\n", false},
      {"a last line cut short", "$GPRMC,120002,A,4707.2", false},
      {"a bare \"$GP\" after binary bytes", kUbx + "$GP", false},
      {"a sentence cut by binary bytes", "$GPGSV,3,1,11,05,40,08" + kUbx + "\r\n", false},
      {"an address without a field", "$GPRMC\r\n", false},
      {"a last line with its checksum and no line end", kRmc2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(Log({kGga0, kRmc1}) + c.end, ".nmea");
    NmeaLogSource source(file.Path());
    std::vector<std::string> sent;
    for (const SourcePoint& point : PointsOf(ReadAll(source)))
      sent.insert(sent.end(), point.recordedSentences.begin(), point.recordedSentences.end());
    std::vector<std::string> expected = {kGga0, kRmc1};
    if (c.whole) expected.push_back(c.end);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(source.SkippedLines(), c.whole ? 0 : 1);
  }
}

TEST(NmeaLogSource, LogsAreToldBySentencesAnywhereInTheFirstBlockNotByOtherProtocols) {
  std::string ubxLog, sirfLog;
  for (int i = 0; i < 150; ++i) ubxLog += kUbx;
  for (int i = 0; i < 200; ++i) sirfLog += kSirf;
  struct Case {
    const char* what;
    std::string head;
    bool nmea;
  };
  const Case cases[] = {
      {"UBX frames only", ubxLog, false},
      {"SiRF messages only", sirfLog, false},
      {"a sentence after a block of UBX frames", ubxLog.substr(0, 3000) + kGga0 + "\r\n", true},
      {"a sentence after a line of text", "Logger 2.1\r\n" + kGga0 + "\r\n", true},
      {"sentences without checksums after a line of text",
       "Logger 2.1\r\n$GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,\r\n"
       "$GPRMC,120001,A,4706.600,N,00830.000,E,,,010524,,\r\n",
       true},
      {"one sentence without a checksum after a line of text",
       "Logger 2.1\r\n$GPGGA,120000,4706.000,N,00830.000,E,1,08,0.9,,M,,M,,\r\n", false},
      {"a sentence cut at the end of the block", "Logger 2.1\r\n" + kGga0.substr(0, 30), false},
      {"a CSV file", "lat,lon,price\n47.1,8.5,$12,50\n", false},
      {"a track file", "Trailcast\r\n47.1,8.5,0,1000,45413.5,,\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LooksLikeNmea(c.head), c.nmea);
  }
}

TEST(NmeaLogSource, ALogWithoutAFixIsRefusedSayingWhatItsLinesWere) {
  std::string garbage;
  for (int i = 0; i < 3400; ++i) garbage += "no fix here\r\n";
  struct Case {
    std::string log;
    std::string words;
  };
  const Case cases[] = {
      {"", "no fix: the log is empty"},
      {garbage, "no fix in 3,400 lines: 3,400 were not NMEA 0183"},
      {"text\r\n" + kUbx + "\r\n" + kGga0.substr(0, kGga0.size() - 2) + "00\r\n$GPGGA,1*00\r\n",
       "no fix in 7 lines: 4 were not NMEA 0183, 2 had a wrong checksum, 1 was blank or a comment"},
      {Log({S("GPGSV,1,1,00"), S("GPGSA,A,1,,,,,,,,,,,,,,,"), S("GPGSV,1,1,00")}),
       "no fix in 3 lines: 3 sentences held no position (GSV, GSA)"},
      {Log({S("GPRMC,120001,V,,,,,,,010524,,"), S("GPGGA,120001,,,,,0,00,,,M,,M,,"),
            S("GPGGA,120001,48x0.000,N,00830.000,E,1,08,0.9,,M,,M,,"), "$GP"}),
       "no fix in 4 lines: 1 had a broken field, 1 was cut short, 2 position sentences had no fix "
       "(RMC, GGA)"},
      {Log({S("GPGSV,1,1,00"), S("GPGSA,A,1,,,,,,,,,,,,,,,"), S("GPVTG,,T,,M,,N,,K,N"),
            S("GPZDA,,,,,,"), S("GPTXT,01,01,02,ANTENNA OPEN"), "", "# gpsfake"}),
       "no fix in 7 lines: 5 sentences held no position (GSV, GSA, VTG, ZDA, ...), 2 were blank or "
       "comments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    TempFile file(c.log, ".nmea");
    try {
      NmeaLogSource source(file.Path());
      ADD_FAILURE() << "a file without a fix was opened";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), file.Path() + ": " + c.words);
    }
#ifndef _WIN32
    // From a pipe at the end of the log, before which it sent nothing.
    FifoLog fifo(c.log);
    NmeaLogSource source(fifo.Path());
    EXPECT_FALSE(source.AtEnd());
    SourcePoint point;
    try {
      while (source.Next(point) != SourceRead::End) {
      }
      ADD_FAILURE() << "a pipe without a fix came to its end";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), fifo.Path() + ": " + c.words);
    }
    EXPECT_TRUE(source.AtEnd());
#endif
  }
}

// The constructor opens the file, so the error comes before any call of Next.
TEST(NmeaLogSource, ALogThatCannotBeOpenedIsAnInOutError) {
  EXPECT_THROW(NmeaLogSource("no such log.nmea"), EInOutError);
}

}  // namespace
