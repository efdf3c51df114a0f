#pragma once
// The command line's words for what the feeds tell and why one cannot open: each line starts
// with the option that asked for the feed ("--tcp: client 127.0.0.1:40312 connected").
#include <string>

#include "feeds/FeedError.h"
#include "feeds/FeedNotice.h"

const char* OptionOf(FeedKind feed);
std::string Worded(const FeedNotice& notice);
std::string Worded(const FeedError& error);
