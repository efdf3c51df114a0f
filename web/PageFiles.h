#pragma once
// The files the page server answers with, built into the program: the page's own (at "/" and
// "/NAME") and Leaflet's (at "/leaflet/..."). Nothing of the disk is ever served.
#include <cstddef>
#include <string_view>

struct PageFile {
  std::string_view path;         // "/", "/main.js", "/leaflet/images/layers.png"
  std::string_view contentType;  // "text/html; charset=utf-8"
  std::string_view content;
};

// The built-in file at exactly `path`; nothing for any other path.
const PageFile* FindPageFile(std::string_view path);

// Every built-in file, for the tests.
struct PageFileList {
  const PageFile* begin;
  const PageFile* end;
};
PageFileList AllPageFiles();
