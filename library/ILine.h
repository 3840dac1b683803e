// ILine: fixed-capacity signed multi-precision integer used to decipher chip libraries.
#pragma once

#include <cstdint>

// A sign-and-magnitude integer of at most 30 32-bit words, least significant
// word first. Everything lives inside the value: no operation allocates, which
// keeps deciphering free of heap traffic. Arithmetic faults throw XLine
// (foundation/Exceptions.h): 1 division by zero, 2 and 3 a bad word run,
// 4 a value without words, 5 a result that does not fit.
class ILine {
 public:
  static constexpr int kMaxWords = 30;

  ILine() { Clear(); }
  virtual ~ILine() = default;
  ILine(const ILine&) = default;
  ILine& operator=(const ILine&) = default;

  void Clear();
  void SetInt(std::int32_t value);
  // False when n is negative or above kMaxWords; otherwise copies n words and
  // leaves the words above them untouched.
  bool LoadWords(const std::uint32_t* words, int n);
  // Gathers byteCount little-endian bytes into n words (the rest of those n
  // words is zero); false when n is out of range or byteCount exceeds 4 n.
  bool LoadBytes(const std::uint8_t* bytes, int n, int byteCount);
  // Writes the words in use little-endian; false when room is too small.
  bool StoreBytes(std::uint8_t* out, int room) const;
  int Normalize();
  void XorWord(std::uint32_t word);

  bool IsGreater(const ILine& other) const;
  bool IsNotLess(const ILine& other) const;
  bool IsZero() const { return wordCount_ == 1 && words_[0] == 0; }

  void AddMagnitude(const ILine& other);
  void SubtractMagnitude(const ILine& other);
  void Subtract(const ILine& other);
  void MultiplyWord(std::uint32_t word);
  void Multiply(const ILine& other);
  void DivideWord(std::uint32_t divisor, std::uint32_t& remainder);
  void ExtractWords(const ILine& source, int top, int length);
  void ShiftLeft(int bits);
  void ShiftRight(int bits);
  void DivMod(const ILine& divisor, ILine& remainder);
  void Mod(const ILine& modulus);
  void SquareMod(const ILine& modulus);
  int BitLength() const;
  void PowMod(const ILine& exponent, const ILine& modulus);

  std::uint32_t Word(int index) const { return words_[index]; }
  int WordCount() const { return wordCount_; }
  bool IsNegative() const { return negative_; }

 private:
  int CompareMagnitude(const ILine& other) const;
  std::uint32_t WordOrZero(int index) const { return index < wordCount_ ? words_[index] : 0; }

  std::uint32_t words_[kMaxWords];
  std::int32_t wordCount_;
  bool negative_;
};
