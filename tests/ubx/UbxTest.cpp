// The UBX messages against values worked out by hand from u-blox's interface description: every
// field of a known fix's messages, the frames' checksums, GPS time across a week's end and a
// leap second, the list of messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/PointCycle.h"
#include "ubx/GeoidSeparation.h"
#include "ubx/GpsTime.h"
#include "ubx/UbxChoice.h"
#include "ubx/UbxFrame.h"
#include "ubx/UbxReceiver.h"

namespace {

// One field of a payload, in its order: its width in bytes and its value (negative numbers as
// they are, compared in the field's width).
struct Field {
  const char* name;
  int bytes;
  int64_t value;
};

std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (const int b : bytes) text += static_cast<char>(b);
  return text;
}

// The payload of the one frame at `at` in `stream`, after checking its sync characters, class,
// id, length and checksum; `at` moves past it.
std::string_view PayloadOf(std::string_view stream, size_t& at, int id) {
  EXPECT_GE(stream.size(), at + 8);
  if (stream.size() < at + 8) return {};
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(stream[at + i]); };
  EXPECT_EQ(byte(0), 0xB5);
  EXPECT_EQ(byte(1), 0x62);
  EXPECT_EQ(byte(2), 0x01) << "class NAV";
  EXPECT_EQ(byte(3), id);
  const size_t length = byte(4) | byte(5) << 8;
  EXPECT_GE(stream.size(), at + 8 + length);
  if (stream.size() < at + 8 + length) return {};
  // The 8-bit Fletcher sums, worked out here again over class..payload.
  unsigned a = 0, b = 0;
  for (size_t i = 2; i < 6 + length; ++i) {
    a = (a + byte(i)) & 0xFF;
    b = (b + a) & 0xFF;
  }
  EXPECT_EQ(byte(6 + length), a) << "CK_A";
  EXPECT_EQ(byte(7 + length), b) << "CK_B";
  const std::string_view payload = stream.substr(at + 6, length);
  at += 8 + length;
  return payload;
}

void ExpectFields(std::string_view payload, const std::vector<Field>& fields) {
  size_t offset = 0;
  for (const Field& f : fields) {
    SCOPED_TRACE(testing::Message() << f.name << " at " << offset);
    ASSERT_LE(offset + static_cast<size_t>(f.bytes), payload.size());
    uint64_t got = 0;
    for (int i = f.bytes - 1; i >= 0; --i)
      got = got << 8 | static_cast<unsigned char>(payload[offset + static_cast<size_t>(i)]);
    const uint64_t mask = f.bytes == 8 ? ~0ull : (1ull << (8 * f.bytes)) - 1;
    EXPECT_EQ(got, static_cast<uint64_t>(f.value) & mask);
    offset += static_cast<size_t>(f.bytes);
  }
  EXPECT_EQ(offset, payload.size()) << "the payload's length";
}

UtcTime Utc(int year, int month, int day, int hour, int minute, int second, int hundredths = 0) {
  return {true, year, month, day, hour, minute, second, hundredths};
}

// A fix at a node of the geoid's grid (45N 10E, where EGM2008's height is 39.38 m) at 100 m
// above sea level, 10 knots at 30 degrees, 2024-06-01 12:34:56.78 UTC.
ReceiverFix KnownFix() {
  ReceiverFix fix;
  fix.utc = Utc(2024, 6, 1, 12, 34, 56, 78);
  fix.located = true;
  fix.latitude = 45;
  fix.longitude = 10;
  fix.altitude = 100 / 0.3048;
  fix.speed = 10;
  fix.course = 30;
  return fix;
}

// Four satellites used, one at the zenith and three on the horizon 120 degrees apart, and one in
// view not used. Their geometry's Q = (G^T G)^-1 is diag(2/3, 2/3) in east and north and
// [[4, 1], [1, 1]] / 3 in up and time: EDOP = NDOP = sqrt(2/3) = 0.82, HDOP = VDOP = sqrt(4/3) =
// 1.15, PDOP = sqrt(8/3) = 1.63, TDOP = sqrt(1/3) = 0.58, GDOP = sqrt(3) = 1.73.
Sky KnownSky() {
  Sky sky;
  const SatelliteInView sats[] = {{5, 90, 0, 50, true},
                                  {12, 0, 0, 20, true},
                                  {17, 0, 120, 20, true},
                                  {30, 0, 240, 20, true},
                                  {2, 10.4, 359.6, 25, false}};
  for (const SatelliteInView& s : sats) sky.inView[static_cast<size_t>(sky.inViewCount++)] = s;
  sky.usedCount = 4;
  sky.dopKnown = true;
  sky.pdop = std::sqrt(8.0 / 3);
  sky.hdop = std::sqrt(4.0 / 3);
  sky.vdop = std::sqrt(4.0 / 3);
  return sky;
}

std::string Epoch(const ReceiverFix& fix, const Sky& sky, std::vector<UbxMessage> messages) {
  UbxChoice choice;
  choice.messages = std::move(messages);
  UbxReceiver receiver(choice);
  std::string out;
  receiver.Write(fix, sky, out);
  return out;
}

// GPS week 2316 began on Sunday 2024-05-26; Saturday 12:34:56.78 UTC is 18 leap seconds later
// in GPS time: 6 days 12:35:14.78 = 563 714 780 ms.
constexpr int64_t kKnownTow = 563714780;

TEST(UbxFrame, SyncLengthAndFletcherChecksumOfKnownFrames) {
  // The polls of NAV-PVT and MON-VER, as u-blox's description gives them.
  std::string pvtPoll;
  UbxFrame(pvtPoll, 0x01, 0x07).Finish();
  EXPECT_EQ(pvtPoll, Bytes({0xB5, 0x62, 0x01, 0x07, 0x00, 0x00, 0x08, 0x19}));
  std::string verPoll;
  UbxFrame(verPoll, 0x0A, 0x04).Finish();
  EXPECT_EQ(verPoll, Bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34}));
  // A payload: class 06 id 01, length 3, F0 05 01 (CFG-MSG turning on NMEA VTG).
  std::string frame;
  UbxFrame f(frame, 0x06, 0x01);
  f.U1(0xF0);
  f.U1(0x05);
  f.U1(0x01);
  f.Finish();
  EXPECT_EQ(frame, Bytes({0xB5, 0x62, 0x06, 0x01, 0x03, 0x00, 0xF0, 0x05, 0x01, 0x00, 0x1A}));
  EXPECT_EQ(UbxChecksum(Bytes({0x06, 0x01, 0x03, 0x00, 0xF0, 0x05, 0x01})), 0x1A00);
}

TEST(UbxMessages, NavPvtOfAKnownFixFieldByField) {
  size_t at = 0;
  const std::string out = Epoch(KnownFix(), KnownSky(), {UbxMessage::NavPvt});
  const std::string_view payload = PayloadOf(out, at, 0x07);
  EXPECT_EQ(payload.size(), 92u);
  ExpectFields(payload, {{"iTOW", 4, kKnownTow},
                         {"year", 2, 2024},
                         {"month", 1, 6},
                         {"day", 1, 1},
                         {"hour", 1, 12},
                         {"min", 1, 34},
                         {"sec", 1, 56},
                         {"valid: date, time, fully resolved", 1, 0x07},
                         {"tAcc ns: 3 m * TDOP / c", 4, 6},
                         {"nano", 4, 780000000},
                         {"fixType 3D", 1, 3},
                         {"flags: gnssFixOK", 1, 0x01},
                         {"flags2: confirmed", 1, 0xE0},
                         {"numSV", 1, 4},
                         {"lon", 4, 100000000},
                         {"lat", 4, 450000000},
                         {"height: 100 m + 39.38 m", 4, 139380},
                         {"hMSL", 4, 100000},
                         {"hAcc: 3 m * HDOP", 4, 3464},
                         {"vAcc: 3 m * VDOP", 4, 3464},
                         {"velN: 5.1444 m/s * cos 30", 4, 4455},
                         {"velE: 5.1444 m/s * sin 30", 4, 2572},
                         {"velD", 4, 0},
                         {"gSpeed", 4, 5144},
                         {"headMot", 4, 3000000},
                         {"sAcc: 0.1 m/s * PDOP", 4, 163},
                         {"headAcc: atan(0.1633 / 5.144)", 4, 181828},
                         {"pDOP", 2, 163},
                         {"flags3, reserved", 6, 0},
                         {"headVeh", 4, 0},
                         {"magDec", 2, 0},
                         {"magAcc", 2, 0}});
  EXPECT_EQ(at, out.size());
}

TEST(UbxMessages, NavSatEverySatelliteInView) {
  size_t at = 0;
  const std::string out = Epoch(KnownFix(), KnownSky(), {UbxMessage::NavSat});
  // quality 7 (code and carrier locked), svUsed 0x08, healthy 0x10, ephemeris 0x100 and 0x800;
  // in view and not used: quality 4 (code locked).
  constexpr int used = 0x91F, tracked = 0x914;
  std::vector<Field> fields = {
      {"iTOW", 4, kKnownTow}, {"version", 1, 1}, {"numSvs", 1, 5}, {"reserved", 2, 0}};
  struct Sat {
    int prn, cno, elev, azim, flags;
  };
  // The last one's 10.4 and 359.6 degrees rounded as GSV rounds them: 10 and 0.
  for (const Sat& s : {Sat{5, 50, 90, 0, used}, Sat{12, 20, 0, 0, used}, Sat{17, 20, 0, 120, used},
                       Sat{30, 20, 0, 240, used}, Sat{2, 25, 10, 0, tracked}}) {
    fields.push_back({"gnssId", 1, 0});
    fields.push_back({"svId", 1, s.prn});
    fields.push_back({"cno", 1, s.cno});
    fields.push_back({"elev", 1, s.elev});
    fields.push_back({"azim", 2, s.azim});
    fields.push_back({"prRes", 2, 0});
    fields.push_back({"flags", 4, s.flags});
  }
  ExpectFields(PayloadOf(out, at, 0x35), fields);
}

TEST(UbxMessages, TheOtherMessagesOfTheKnownFix) {
  size_t at = 0;
  // The default set and the older ones, in the ids' order.
  const std::string out =
      Epoch(KnownFix(), KnownSky(),
            {UbxMessage::NavPosLlh, UbxMessage::NavStatus, UbxMessage::NavDop, UbxMessage::NavSol,
             UbxMessage::NavVelNed, UbxMessage::NavTimeUtc});
  ExpectFields(PayloadOf(out, at, 0x02), {{"iTOW", 4, kKnownTow},
                                          {"lon", 4, 100000000},
                                          {"lat", 4, 450000000},
                                          {"height", 4, 139380},
                                          {"hMSL", 4, 100000},
                                          {"hAcc", 4, 3464},
                                          {"vAcc", 4, 3464}});
  // The first epoch of the receiver, and its first fix.
  ExpectFields(PayloadOf(out, at, 0x03), {{"iTOW", 4, kKnownTow},
                                          {"gpsFix", 1, 3},
                                          {"flags: fix OK, week and TOW set", 1, 0x0D},
                                          {"fixStat", 1, 0},
                                          {"flags2", 1, 0},
                                          {"ttff", 4, 0},
                                          {"msss", 4, 0}});
  ExpectFields(PayloadOf(out, at, 0x04), {{"iTOW", 4, kKnownTow},
                                          {"gDOP", 2, 173},
                                          {"pDOP", 2, 163},
                                          {"tDOP", 2, 58},
                                          {"vDOP", 2, 115},
                                          {"hDOP", 2, 115},
                                          {"nDOP", 2, 82},
                                          {"eDOP", 2, 82}});
  // WGS-84 at 45N 10E, 139.38 m above the ellipsoid: N = a / sqrt(1 - e^2 sin^2 lat); the
  // velocity's north and east turned into the Earth-fixed axes.
  ExpectFields(PayloadOf(out, at, 0x06), {{"iTOW", 4, kKnownTow},
                                          {"fTOW", 4, 0},
                                          {"week", 2, 2316},
                                          {"gpsFix", 1, 3},
                                          {"flags", 1, 0x0D},
                                          {"ecefX cm", 4, 444905558},
                                          {"ecefY cm", 4, 78448854},
                                          {"ecefZ cm", 4, 448744697},
                                          {"pAcc cm: 3 m * PDOP", 4, 490},
                                          {"ecefVX cm/s", 4, -355},
                                          {"ecefVY cm/s", 4, 199},
                                          {"ecefVZ cm/s", 4, 315},
                                          {"sAcc cm/s", 4, 16},
                                          {"pDOP", 2, 163},
                                          {"reserved1", 1, 0},
                                          {"numSV", 1, 4},
                                          {"reserved2", 4, 0}});
  ExpectFields(PayloadOf(out, at, 0x12), {{"iTOW", 4, kKnownTow},
                                          {"velN cm/s", 4, 446},
                                          {"velE cm/s", 4, 257},
                                          {"velD", 4, 0},
                                          {"speed", 4, 514},
                                          {"gSpeed", 4, 514},
                                          {"heading", 4, 3000000},
                                          {"sAcc", 4, 16},
                                          {"cAcc", 4, 181828}});
  ExpectFields(PayloadOf(out, at, 0x21), {{"iTOW", 4, kKnownTow},
                                          {"tAcc", 4, 6},
                                          {"nano", 4, 780000000},
                                          {"year", 2, 2024},
                                          {"month", 1, 6},
                                          {"day", 1, 1},
                                          {"hour", 1, 12},
                                          {"min", 1, 34},
                                          {"sec", 1, 56},
                                          {"valid: TOW, week, UTC", 1, 0x07}});
  EXPECT_EQ(at, out.size());
}

TEST(UbxMessages, AnOutageIsNoFixWithTheLastPosition) {
  ReceiverFix fix = KnownFix();
  fix.valid = false;
  fix.speed = fix.course = 0;
  const std::string out = Epoch(fix, KnownSky(), {UbxMessage::NavPvt, UbxMessage::NavSat});
  size_t at = 0;
  const std::string_view pvt = PayloadOf(out, at, 0x07);
  ASSERT_EQ(pvt.size(), 92u);
  const auto u4 = [&](size_t offset) {
    return static_cast<uint32_t>(static_cast<unsigned char>(pvt[offset]) |
                                 static_cast<unsigned char>(pvt[offset + 1]) << 8 |
                                 static_cast<unsigned char>(pvt[offset + 2]) << 16 |
                                 static_cast<unsigned char>(pvt[offset + 3]) << 24);
  };
  EXPECT_EQ(u4(0), kKnownTow) << "the receiver keeps its time";
  EXPECT_EQ(pvt[11], 0x07) << "valid";
  EXPECT_EQ(pvt[20], 0) << "fixType: no fix";
  EXPECT_EQ(pvt[21], 0) << "flags: gnssFixOK clear";
  EXPECT_EQ(pvt[23], 0) << "numSV";
  EXPECT_EQ(u4(28), 450000000u) << "lat: the last one known";
  EXPECT_EQ(u4(40), 0xFFFFFFFFu) << "hAcc";
  EXPECT_EQ(u4(60), 0u) << "gSpeed";
  EXPECT_EQ(pvt[76] | pvt[77] << 8, 9999) << "pDOP";
  const std::string_view sat = PayloadOf(out, at, 0x35);
  ASSERT_EQ(sat.size(), 8u + 5 * 12);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::string_view block = sat.substr(8 + 12 * i, 12);
    EXPECT_EQ(block[2], 0) << "cno: nothing tracked";
    EXPECT_EQ(block[8], 0x11) << "flags: searching, healthy, not used";
  }
}

TEST(UbxMessages, FixTypeFollowsTheSatellitesUsedAndTheAltitude) {
  struct Case {
    const char* what;
    int used;
    bool altitude;
    int fixType;
    int numSv;
  };
  for (const Case c : {Case{"four used", 4, true, 3, 4}, Case{"three used", 3, true, 2, 3},
                       Case{"no altitude", 4, false, 2, 4}, Case{"two used", 2, true, 0, 0}}) {
    SCOPED_TRACE(c.what);
    ReceiverFix fix = KnownFix();
    if (!c.altitude) fix.altitude = kMissingField;
    Sky sky = KnownSky();
    for (int i = c.used; i < 4; ++i) sky.inView[static_cast<size_t>(i)].used = false;
    sky.usedCount = c.used;
    sky.dopKnown = c.used >= 4;
    size_t at = 0;
    const std::string out = Epoch(fix, sky, {UbxMessage::NavPvt});
    const std::string_view pvt = PayloadOf(out, at, 0x07);
    ASSERT_EQ(pvt.size(), 92u);
    EXPECT_EQ(pvt[20], c.fixType);
    EXPECT_EQ(pvt[21], c.fixType ? 1 : 0);
    EXPECT_EQ(pvt[23], c.numSv);
  }
}

TEST(UbxMessages, ACoordinateBeyondItsFieldIsHeldToIt) {
  // 300 degrees is 3e9 in 1e-7 degrees, more than a signed four-byte field holds.
  ReceiverFix fix = KnownFix();
  fix.latitude = 300;
  fix.longitude = -300;
  size_t at = 0;
  const std::string out = Epoch(fix, KnownSky(), {UbxMessage::NavPosLlh});
  ExpectFields(PayloadOf(out, at, 0x02), {{"iTOW", 4, kKnownTow},
                                          {"lon", 4, INT32_MIN},
                                          {"lat", 4, INT32_MAX},
                                          {"height: no geoid there", 4, 100000},
                                          {"hMSL", 4, 100000},
                                          {"hAcc", 4, 3464},
                                          {"vAcc", 4, 3464}});
}

TEST(GpsTime, WeekAndTimeOfWeekWithTheLeapSecondsOfTheDate) {
  struct Case {
    const char* what;
    UtcTime utc;
    int week;
    int64_t towMs;
    int leap;
  };
  for (const Case& c : {
           Case{"the GPS epoch", Utc(1980, 1, 6, 0, 0, 0), 0, 0, 0},
           Case{"before the first leap second", Utc(1981, 6, 30, 23, 59, 59), 77, 259199000, 0},
           Case{"after it", Utc(1981, 7, 1, 0, 0, 0), 77, 259201000, 1},
           Case{"GPS's week 1024, not folded", Utc(1999, 8, 21, 23, 59, 47), 1024, 0, 13},
           Case{"the last second of week 1023", Utc(1999, 8, 21, 23, 59, 46), 1023, 604799000, 13},
           Case{"the last UTC second of 2016", Utc(2016, 12, 31, 23, 59, 59), 1930, 16000, 17},
           Case{"the first of 2017", Utc(2017, 1, 1, 0, 0, 0), 1930, 18000, 18},
           Case{"Saturday's end is in GPS's next week", Utc(2024, 6, 1, 23, 59, 59, 99), 2317,
                17990, 18},
           Case{"the known fix", Utc(2024, 6, 1, 12, 34, 56, 78), 2316, kKnownTow, 18},
       }) {
    SCOPED_TRACE(c.what);
    const GpsTime gps = GpsTimeOf(c.utc);
    EXPECT_TRUE(gps.known);
    EXPECT_EQ(gps.week, c.week);
    EXPECT_EQ(gps.towMs, c.towMs);
    EXPECT_EQ(gps.leapSeconds, c.leap);
  }
  EXPECT_FALSE(GpsTimeOf(Utc(1980, 1, 5, 23, 59, 59)).known) << "before the GPS epoch";
  EXPECT_FALSE(GpsTimeOf(UtcTime{}).known);
}

TEST(GpsTime, ATrackAcrossTheWeekEndsItsTimeOfWeekInTheNextWeek) {
  // Two epochs a second apart around Saturday 23:59:42 UTC, GPS's week end in 2024.
  ReceiverFix fix = KnownFix();
  UbxChoice choice;
  choice.messages = {UbxMessage::NavSol};
  UbxReceiver receiver(choice);
  std::string out;
  fix.utc = Utc(2024, 6, 1, 23, 59, 41);
  receiver.Write(fix, KnownSky(), out);
  fix.utc = Utc(2024, 6, 1, 23, 59, 42);
  receiver.Write(fix, KnownSky(), out);
  size_t at = 0;
  const std::string_view before = PayloadOf(out, at, 0x06);
  const std::string_view after = PayloadOf(out, at, 0x06);
  ASSERT_EQ(after.size(), 52u);
  const auto tow = [](std::string_view p) {
    return static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8 |
           static_cast<unsigned char>(p[2]) << 16 | static_cast<unsigned char>(p[3]) << 24;
  };
  const auto week = [](std::string_view p) {
    return static_cast<unsigned char>(p[8]) | static_cast<unsigned char>(p[9]) << 8;
  };
  EXPECT_EQ(tow(before), 604799000);
  EXPECT_EQ(week(before), 2316);
  EXPECT_EQ(tow(after), 0);
  EXPECT_EQ(week(after), 2317);
}

TEST(UbxReceiver, StatusTellsTheTimeToTheFirstFixAndSinceTheStart) {
  UbxChoice choice;
  choice.messages = {UbxMessage::NavStatus};
  UbxReceiver receiver(choice);
  std::string out;
  ReceiverFix fix = KnownFix();
  fix.valid = false;
  receiver.Write(fix, KnownSky(), out);
  fix.utc.second += 2;
  fix.valid = true;
  receiver.Write(fix, KnownSky(), out);
  fix.utc.second += 1;
  receiver.Write(fix, KnownSky(), out);
  size_t at = 0;
  for (const auto& [ttff, msss] : {std::pair{0, 0}, {2000, 2000}, {2000, 3000}}) {
    const std::string_view p = PayloadOf(out, at, 0x03);
    ASSERT_EQ(p.size(), 16u);
    const auto u4 = [&](size_t o) {
      return static_cast<unsigned char>(p[o]) | static_cast<unsigned char>(p[o + 1]) << 8 |
             static_cast<unsigned char>(p[o + 2]) << 16 |
             static_cast<unsigned char>(p[o + 3]) << 24;
    };
    EXPECT_EQ(u4(8), ttff);
    EXPECT_EQ(u4(12), msss);
  }
}

TEST(UbxReceiver, TheSkyOfTheFixIsTheOneTheNmeaCycleReports) {
  // Without a sky given, the receiver works out the fix's own: every satellite in view.
  ReceiverFix fix = KnownFix();
  fix.skyLatitude = fix.latitude;
  fix.skyLongitude = fix.longitude;
  fix.skyAltitudeMetres = 100;
  const Sky sky = SkyOfFix(fix, kDefaultMaskDegrees, true);
  UbxReceiver receiver;
  std::string out;
  receiver.Write(fix, out);
  size_t at = 0;
  PayloadOf(out, at, 0x04);
  const std::string_view pvt = PayloadOf(out, at, 0x07);
  PayloadOf(out, at, 0x21);
  const std::string_view sat = PayloadOf(out, at, 0x35);
  ASSERT_EQ(pvt.size(), 92u);
  ASSERT_GE(sat.size(), 8u);
  EXPECT_EQ(pvt[23], sky.usedCount);
  EXPECT_EQ(sat[5], sky.inViewCount);
  EXPECT_EQ(sat.size(), 8u + 12 * static_cast<size_t>(sky.inViewCount));
  EXPECT_EQ(at, out.size()) << "the default set: NAV-DOP, NAV-PVT, NAV-TIMEUTC, NAV-SAT";
}

TEST(UbxChoice, ListsOfNames) {
  struct Case {
    std::string_view list;
    std::vector<UbxMessage> messages;
    const char* bad;  // none: the list is good
  };
  for (const Case& c : {
           Case{"NAV-PVT,NAV-SAT", {UbxMessage::NavPvt, UbxMessage::NavSat}, nullptr},
           Case{"nav-sat,NAV-PVT,NAV-PVT", {UbxMessage::NavPvt, UbxMessage::NavSat}, nullptr},
           Case{"NAV-TIMEUTC,NAV-SOL,NAV-POSLLH",
                {UbxMessage::NavPosLlh, UbxMessage::NavSol, UbxMessage::NavTimeUtc},
                nullptr},
           Case{"NAV-PVT,NAV-FOO", {}, "NAV-FOO"},
           Case{"NAV-PVT,", {}, ""},
           Case{"", {}, ""},
           Case{"NAV-PVT ", {}, "NAV-PVT "},
       }) {
    SCOPED_TRACE(c.list);
    std::string bad = "unset";
    const std::optional<std::vector<UbxMessage>> listed = UbxMessagesListed(c.list, bad);
    if (c.bad) {
      EXPECT_FALSE(listed);
      EXPECT_EQ(bad, c.bad);
    } else {
      ASSERT_TRUE(listed);
      EXPECT_EQ(*listed, c.messages);
    }
  }
  EXPECT_EQ(UbxListFault("NAV-FOO"),
            "unknown UBX message \"NAV-FOO\" (the messages are NAV-POSLLH, NAV-STATUS, NAV-DOP, "
            "NAV-SOL, NAV-PVT, NAV-VELNED, NAV-TIMEUTC, NAV-SAT)");
}

TEST(GeoidSeparation, TheGridsHeightsAndBetweenThem) {
  struct Case {
    double latitude, longitude, metres;
  };
  // The grid's heights at 45N 5E and 10E, 50N 5E and 10E: 50.52, 39.38, 46.85, 47.99 m.
  for (const Case& c :
       {Case{45, 10, 39.38}, Case{45, 5, 50.52}, Case{50, 5, 46.85},
        Case{47.5, 7.5, (50.52 + 39.38 + 46.85 + 47.99) / 4}, Case{-90, -180, -30.15},
        Case{90, 180, 14.90}, Case{NAN, 0, 0}, Case{91, 0, 0}, Case{0, -180.5, 0}}) {
    SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
    EXPECT_NEAR(GeoidSeparationMetres(c.latitude, c.longitude), c.metres, 1e-9);
  }
}

}  // namespace
