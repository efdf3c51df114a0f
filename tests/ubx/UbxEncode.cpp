// The UBX frames and the NMEA sentences of a short track's fixes, epoch by epoch, for gpsd to read
// in ubx_gpsd.py: both from the same ReceiverFix of the replay's receiver cycle.
//
// Input: the default messages or those listed ("NAV-PVT,NAV-SAT"); a line a point, "latitude
// longitude altitude-feet yyyy-mm-ddThh:mm:ss.ss" (UTC), "lost" after it for a point whose fix is
// lost. Output, a line an epoch: "<UBX frames in hex> <NMEA sentences in hex>", the sentences each
// ended by CR LF.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "nmea/PointCycle.h"
#include "platform/TimeZone.h"
#include "track/DayNumber.h"
#include "ubx/UbxReceiver.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: ubx_encode TRACK [MESSAGES]\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const FixedOffsetZone utc(0);
  CycleForms forms;
  forms.map = false;
  forms.standard = true;
  forms.zone = &utc;
  forms.receiver.sentences = {ReceiverSentence::Gga, ReceiverSentence::Gsa, ReceiverSentence::Gsv,
                              ReceiverSentence::Rmc};
  PointCycles cycles(forms);
  UbxChoice choice;
  if (argc == 3) {
    std::string bad;
    const std::optional<std::vector<UbxMessage>> listed = UbxMessagesListed(argv[2], bad);
    if (!listed) {
      std::cerr << "ubx_encode: " << UbxListFault(bad) << "\n";
      return 1;
    }
    choice.messages = *listed;
  }
  UbxReceiver receiver(choice);
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    std::istringstream fields(line);
    SourcePoint point;
    std::string time, lost;
    int year, month, day, hour, minute;
    double second;
    fields >> point.point.latitude >> point.point.longitude >> point.point.altitude >> time >> lost;
    if (!fields.eof() && fields.fail()) {
      std::cerr << argv[1] << ":" << number << ": not a point\n";
      return 1;
    }
    if (std::sscanf(time.c_str(), "%d-%d-%dT%d:%d:%lf", &year, &month, &day, &hour, &minute,
                    &second) != 6) {
      std::cerr << argv[1] << ":" << number << ": no time \"" << time << "\"\n";
      return 1;
    }
    point.point.time =
        EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0) + second / 86400;
    point.utcTime = true;
    point.fixLost = lost == "lost";
    cycles.Take(point);
    const Cycle& cycle = cycles.Build();
    if (!cycle.fix) {
      std::cerr << argv[1] << ":" << number << ": no fix built\n";
      return 1;
    }
    std::string ubx, nmea;
    receiver.Write(*cycle.fix, ubx);
    for (int i = 0; i < cycle.count; ++i) nmea += cycle.sentences[i].texts->standard + "\r\n";
    std::cout << Hex(ubx) << ' ' << Hex(nmea) << '\n';
  }
  return 0;
}
