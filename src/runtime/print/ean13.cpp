/*
 * Checks or completes an EAN-13 code and turns its digits into a string of bars and spaces.
 * Ean13Digits comes first and settles the check digit; Ean13Modules then looks up seven modules
 * for each digit after the first, testing only length and characters itself.
 */
#include "runtime/print/ean13.h"

namespace rt::print {
namespace {

// All three tables are indexed by digit. A kRight entry is the kLeftOdd one with 0 and 1 swapped,
// and a kLeftEven entry is the kRight one reversed.
constexpr const char* kLeftOdd[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kLeftEven[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                     "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* kRight[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                  "1001110", "1010000", "1000100", "1001000", "1110100"};
// Parity of the six left digits by the first digit ('O' odd, 'E' even).
constexpr const char* kParity[] = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                   "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};

// For 400638133393 the sum is 20 + 3 * 23 = 89, giving 1. The outer % 10 turns a 10 into 0 when
// the sum ends in 0.
char CheckDigit(std::string_view digits12) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (digits12[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<std::string> Ean13Digits(std::string_view code) {
  if (!AllDigits(code)) return std::nullopt;
  if (code.size() == 12) return std::string(code) + CheckDigit(code);
  if (code.size() == 13 && CheckDigit(code.substr(0, 12)) == code[12]) return std::string(code);
  return std::nullopt;
}

std::string Ean13Modules(std::string_view digits13) {
  if (digits13.size() != 13 || !AllDigits(digits13)) return std::string();
  // The first digit gets no modules of its own: 4 selects OEOOEE, so the second, fifth and sixth
  // left digits come from kLeftEven.
  const char* parity = kParity[digits13[0] - '0'];
  std::string modules = "101";
  for (int i = 1; i <= 6; ++i) {
    const int digit = digits13[i] - '0';
    modules += parity[i - 1] == 'O' ? kLeftOdd[digit] : kLeftEven[digit];
  }
  modules += "01010";
  for (int i = 7; i <= 12; ++i) modules += kRight[digits13[i] - '0'];
  modules += "101";
  return modules;
}

}  // namespace rt::print
