#pragma once
// A whole file read or written as it is on disk: no line ends translated.
#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Replaces the file's content with `bytes`, creating it when missing.
void WriteFileBytes(const std::string& path, const std::string& bytes);
