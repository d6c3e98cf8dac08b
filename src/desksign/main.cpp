// desksign: asks for a file name, three colours and up to ten lines of text, and writes the
// KELVIRO viewer file of a desk name plate.
#include <csignal>
#include <exception>
#include <iostream>

#include "desksign/desk_sign.h"

int main() {
  // A reader that went away makes the next console write fail, and the run ends with the
  // run-time error report; by default the signal would end it silently.
  std::signal(SIGPIPE, SIG_IGN);
  // The streams' own buffers: lines are read a character at a time, and a failed write
  // shows on the stream when it is flushed.
  std::ios_base::sync_with_stdio(false);
  try {
    desksign::RunDeskSign(std::cin, std::cout, desksign::CreateDiskFile);
    return 0;
  } catch (const desksign::RunTimeError& error) {
    std::cout.flush();
    std::cerr << desksign::RunTimeErrorText(error) << "\n";
    return error.number;
  } catch (const std::exception& failure) {
    std::cout.flush();
    std::cerr << "Run-time error 255: " << failure.what() << "\n";
    return 255;
  }
}
