// Reading a child's output line by line.
#pragma once

#include <unistd.h>

#include <string>

namespace zentavi::test {

// One line from `fd` without its newline, read a byte at a time so nothing
// after it is taken from the pipe; empty at the end of the input.
inline std::string readPipeLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace zentavi::test
