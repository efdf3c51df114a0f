/*
 * Puts the path and current position before a message: a.xml:3:7: text.
 */
#include "platform/XmlReader.h"

std::string XmlReader::MessageHere(std::string_view what) const {
  return path_ + ":" + std::to_string(Line()) + ":" + std::to_string(Column()) + ": " +
         std::string(what);
}
