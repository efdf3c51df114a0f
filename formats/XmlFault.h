#pragma once
// A fault of the XML reader said as what it is for the file: the parsers word a file that ends
// inside its root element as whatever they met last ("AttValue: ' expected", "Extra content at
// the end of the document"), and an empty file as a fault at its first character.
#include <string>
#include <string_view>

// `message` ("PATH:LINE:COLUMN: what") as the reader raised it for the file at `path`, whose root
// element is named `root`: "PATH: the file is empty" for a file of blanks only, "PATH:LINE:COLUMN:
// the file ends before its <root> element does: it is cut short" when the file holds no end tag
// of the root (the parser's own words before it when the fault is not on the file's last line);
// else the message as it is. Only a regular file is looked at again.
std::string XmlFaultWords(const std::string& path, const std::string& message,
                          std::string_view root);
