// desksign: asks for a file name, three colours and up to ten lines of text, and writes the
// KELVIRO viewer file of a desk name plate.
#include <iostream>

#include "desksign/desk_sign.h"

int main() {
  try {
    desksign::RunDeskSign(std::cin, std::cout, desksign::CreateDiskFile);
    return 0;
  } catch (const desksign::RunTimeError& error) {
    std::cout.flush();
    std::cerr << desksign::RunTimeErrorText(error) << "\n";
    return error.number;
  }
}
