// DecFilter: turns enciphered chip-library payloads back into plain bytes, block by block.
#pragma once

#include <cstdint>

#include "library/ILine.h"

// Each enciphered block (as many words as the modulus) is read as one integer,
// raised to the exponent modulo the modulus, and every word of the result is
// XORed with the mixing word; what remains must be exactly one plain block.
// ILine's XLine faults pass through to the caller.
class DecFilter {
 public:
  DecFilter();
  virtual ~DecFilter() = default;

  // False for more than 30 key words, or a plain block that is empty or not
  // shorter than the normalised modulus.
  bool Init(const std::uint32_t* keyWords, int keyWordCount, int exponent, int plainWordsPerBlock,
            std::uint32_t mixingWord);

  // Plain bytes written, or for a null input the number that would be; 0 for an
  // input length that is not whole blocks, too little room, or a block that
  // does not decipher to one plain block (earlier blocks stay written).
  int Decipher(const std::uint8_t* input, int inputLength, std::uint8_t* output, int outputRoom);

  int CipherBlockBytes() const { return 4 * modulus_.WordCount(); }
  int PlainBlockBytes() const { return 4 * plainWords_; }

 private:
  ILine modulus_;
  ILine exponent_;
  std::int32_t plainWords_;
  std::uint32_t mixingWord_;
  ILine work_;
};
