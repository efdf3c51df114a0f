#include "ubx/UbxMessages.h"

#include <algorithm>
#include <cmath>

#include "ubx/UbxFrame.h"

namespace {

// NAV-PVT's valid: validDate, validTime, fullyResolved.
constexpr uint32_t kPvtTimeValid = 0x07;
// NAV-PVT's flags2: confirmedAvai, confirmedDate, confirmedTime.
constexpr uint32_t kPvtTimeConfirmed = 0xE0;
// NAV-TIMEUTC's valid: validTOW and validWKN, validUTC.
constexpr uint32_t kTimeUtcGpsValid = 0x03, kTimeUtcUtcValid = 0x04;
// NAV-SOL's and NAV-STATUS's flags: GPSfixOK, then WKNSET and TOWSET.
constexpr uint32_t kFixOk = 0x01, kWeekSet = 0x04, kTowSet = 0x08;
// NAV-SAT's flags: qualityInd (bits 0-2), svUsed, health (bits 4-5, 1 healthy), orbitSource
// (bits 8-10, 1 ephemeris), ephAvail.
constexpr uint32_t kSatUsed = 0x08, kSatHealthy = 0x10, kSatEphemeris = 0x100 | 0x800;
constexpr uint32_t kQualitySearching = 1, kQualityCodeLocked = 4, kQualityCarrierLocked = 7;
constexpr uint32_t kNanoPerHundredth = 10000000;

int32_t Nano(const UbxSolution& s) {
  return s.utc.known ? static_cast<int32_t>(s.utc.hundredths * kNanoPerHundredth) : 0;
}

// The UTC date and time fields year..sec, as NAV-PVT and NAV-TIMEUTC lay them out.
void PutUtc(UbxFrame& f, const UbxSolution& s) {
  const UtcTime& u = s.utc;
  f.U2(u.known ? static_cast<uint32_t>(u.year) : 0);
  for (const int field : {u.month, u.day, u.hour, u.minute, u.second})
    f.U1(u.known ? static_cast<uint32_t>(field) : 0);
}

uint32_t TimeFlags(const UbxSolution& s) { return s.gps.known ? kWeekSet | kTowSet : 0; }

uint32_t Centi(uint32_t mm) {
  return mm == kWorstAccuracy ? kWorstAccuracy : static_cast<uint32_t>((mm + 5) / 10);
}
int32_t Centi(double metres) { return static_cast<int32_t>(std::lround(metres * 100)); }
int32_t CentiOfMilli(int32_t mm) { return static_cast<int32_t>(std::lround(mm / 10.0)); }

}  // namespace

void WriteNavPvt(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x07);
  f.U4(s.gps.towMs);
  PutUtc(f, s);
  f.U1(s.utc.known ? kPvtTimeValid : 0);
  f.U4(s.utc.known ? std::min<uint32_t>(s.tAccNs, 1000000000) : kWorstAccuracy);
  f.I4(Nano(s));
  f.U1(static_cast<uint32_t>(s.fixType));
  f.U1(s.fixOk ? kFixOk : 0);
  f.U1(s.utc.known ? kPvtTimeConfirmed : 0);
  f.U1(static_cast<uint32_t>(s.usedCount));
  f.I4(s.longitude);
  f.I4(s.latitude);
  f.I4(s.heightMm);
  f.I4(s.seaLevelMm);
  f.U4(s.hAccMm);
  f.U4(s.vAccMm);
  f.I4(s.velN);
  f.I4(s.velE);
  f.I4(s.velD);
  f.I4(s.groundSpeed);
  f.I4(s.headingE5);
  f.U4(s.sAccMmps);
  f.U4(s.headAccE5);
  f.U2(s.dops.p);
  f.Zeros(6);  // flags3 and reserved
  f.I4(0);     // headVeh: not valid (flags' headVehValid clear)
  f.I2(0);     // magDec, magAcc: not valid (valid's validMag clear)
  f.U2(0);
  f.Finish();
}

void WriteNavDop(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x04);
  f.U4(s.gps.towMs);
  for (const uint16_t dop : {s.dops.g, s.dops.p, s.dops.t, s.dops.v, s.dops.h, s.dops.n, s.dops.e})
    f.U2(dop);
  f.Finish();
}

void WriteNavSat(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x35);
  const int count = s.sky ? s.sky->inViewCount : 0;
  f.U4(s.gps.towMs);
  f.U1(1);  // version
  f.U1(static_cast<uint32_t>(count));
  f.Zeros(2);
  for (int i = 0; i < count; ++i) {
    const SatelliteInView& sat = s.sky->inView[static_cast<size_t>(i)];
    const bool used = s.fixOk && sat.used;
    f.U1(0);  // gnssId: GPS
    f.U1(static_cast<uint32_t>(sat.prn));
    // The angles rounded as GSV rounds them, so both streams tell the same sky.
    f.U1(s.tracking ? static_cast<uint32_t>(std::clamp(sat.snr, 0, 99)) : 0);
    f.I1(std::clamp(static_cast<int>(sat.elevation + 0.5), 0, 90));
    f.I2(static_cast<int>(sat.azimuth + 0.5) % 360);
    f.I2(0);  // prRes
    const uint32_t quality = !s.tracking ? kQualitySearching
                             : used      ? kQualityCarrierLocked
                                         : kQualityCodeLocked;
    f.U4(quality | (used ? kSatUsed : 0) | kSatHealthy | (s.tracking ? kSatEphemeris : 0));
  }
  f.Finish();
}

void WriteNavTimeUtc(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x21);
  f.U4(s.gps.towMs);
  f.U4(s.utc.known ? std::min<uint32_t>(s.tAccNs, 1000000000) : kWorstAccuracy);
  f.I4(Nano(s));
  PutUtc(f, s);
  f.U1((s.gps.known ? kTimeUtcGpsValid : 0) | (s.utc.known ? kTimeUtcUtcValid : 0));
  f.Finish();
}

void WriteNavPosLlh(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x02);
  f.U4(s.gps.towMs);
  f.I4(s.longitude);
  f.I4(s.latitude);
  f.I4(s.heightMm);
  f.I4(s.seaLevelMm);
  f.U4(s.hAccMm);
  f.U4(s.vAccMm);
  f.Finish();
}

void WriteNavVelNed(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x12);
  f.U4(s.gps.towMs);
  f.I4(CentiOfMilli(s.velN));
  f.I4(CentiOfMilli(s.velE));
  f.I4(CentiOfMilli(s.velD));
  f.U4(static_cast<uint32_t>(CentiOfMilli(static_cast<int32_t>(s.speed3d))));
  f.U4(static_cast<uint32_t>(CentiOfMilli(s.groundSpeed)));
  f.I4(s.headingE5);
  f.U4(Centi(s.sAccMmps));
  f.U4(s.headAccE5);
  f.Finish();
}

void WriteNavSol(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x06);
  f.U4(s.gps.towMs);
  f.I4(0);  // fTOW: the time of week is whole milliseconds
  f.I2(s.gps.week);
  f.U1(static_cast<uint32_t>(s.fixType));
  f.U1((s.fixOk ? kFixOk : 0) | TimeFlags(s));
  for (const double metres : s.ecef) f.I4(Centi(metres));
  f.U4(Centi(s.pAccMm));
  for (const double mps : s.ecefVelocity) f.I4(Centi(mps));
  f.U4(Centi(s.sAccMmps));
  f.U2(s.dops.p);
  f.U1(0);
  f.U1(static_cast<uint32_t>(s.usedCount));
  f.Zeros(4);
  f.Finish();
}

void WriteNavStatus(std::string& out, const UbxSolution& s) {
  UbxFrame f(out, kUbxNavClass, 0x03);
  f.U4(s.gps.towMs);
  f.U1(static_cast<uint32_t>(s.fixType));
  f.U1((s.fixOk ? kFixOk : 0) | TimeFlags(s));
  f.U1(0);  // fixStat
  f.U1(0);  // flags2
  f.U4(s.ttffMs);
  f.U4(s.msss);
  f.Finish();
}
