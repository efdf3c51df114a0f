// support_echo: prints each argument on a line of its own, copies standard input to standard
// error, and ends with the exit code named by an argument "exit=N"; "sleep=N" first waits N
// milliseconds, for a program that takes its time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  int exitCode = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::printf("%s\n", argument.c_str());
    if (argument.starts_with("exit=")) exitCode = std::atoi(argument.c_str() + 5);
    if (argument.starts_with("sleep=")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argument.c_str() + 6)));
    }
  }
  for (int c; (c = std::getchar()) != EOF;) std::fputc(c, stderr);
  return exitCode;
}
