#pragma once
// The fix read back from a cycle's standard-form sentences, as any reader of them gets it: the
// page's fix must say what its sentences say.
#include <string>
#include <vector>

#include "web/PageFix.h"

// Reads a cycle's sentences; one whose checksum does not match is passed over.
PageFix ReadFix(const std::vector<std::string>& sentences);
