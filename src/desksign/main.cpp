// desksign: asks for a file name, three colours and up to ten lines of text, and writes the
// KELVIRO viewer file of a desk name plate.
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "desksign/desk_sign.h"
#include "desksign/sign_svg.h"

int main(int argc, char** argv) {
  // The one option: --svg FILE.svg also writes the sign as a picture. The dialogue is the
  // same with it or without.
  std::string svg_name;
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (argc == 3 && option == "--svg" && argv[2][0] != '\0') {
      svg_name = argv[2];
    } else if (argc == 2 && option.substr(0, 6) == "--svg=" && option.size() > 6) {
      svg_name = std::string(option.substr(6));
    } else if (argc == 2 && (option == "--help" || option == "-h")) {
      std::cout << "Usage: desksign [--svg FILE.svg]\n"
                   "Asks for a file name, three colours and up to ten lines of text and writes the\n"
                   "viewer file of a desk name plate; with --svg also a picture of it in FILE.svg.\n";
      return 0;
    } else {
      std::cerr << "desksign: usage: desksign [--svg FILE.svg]\n";
      return 2;
    }
  }
  // A reader that went away makes the next console write fail, and the run ends with the
  // run-time error report; by default the signal would end it silently.
  std::signal(SIGPIPE, SIG_IGN);
  // The streams' own buffers: lines are read a character at a time, and a failed write
  // shows on the stream when it is flushed.
  std::ios_base::sync_with_stdio(false);
  try {
    if (svg_name.empty()) {
      desksign::RunDeskSign(std::cin, std::cout, desksign::CreateDiskFile);
    } else {
      desksign::RunDeskSign(std::cin, std::cout, desksign::AlsoWritingSvg(desksign::CreateDiskFile, svg_name));
    }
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
