// DecFilter: key set-up and block deciphering.
#include "library/DecFilter.h"

// Deciphers fixed-size blocks by modular exponentiation followed by an XOR. Init stores the
// modulus, exponent and mixing word, and Decipher applies them to each block on its own with work_
// as scratch space, so Init must succeed first.
DecFilter::DecFilter() : plainWords_(0), mixingWord_(0) {}

bool DecFilter::Init(const std::uint32_t* keyWords, int keyWordCount, int exponent, int plainWordsPerBlock,
                     std::uint32_t mixingWord) {
  modulus_.Clear();
  if (!modulus_.LoadWords(keyWords, keyWordCount)) return false;
  exponent_.SetInt(exponent);
  modulus_.Normalize();
  mixingWord_ = mixingWord;
  if (plainWordsPerBlock < 1 || plainWordsPerBlock >= modulus_.WordCount()) return false;
  plainWords_ = plainWordsPerBlock;
  return true;
}

int DecFilter::Decipher(const std::uint8_t* input, int inputLength, std::uint8_t* output, int outputRoom) {
  const int blockBytes = CipherBlockBytes();
  if (plainWords_ < 1 || inputLength < 0 || inputLength % blockBytes != 0) return 0;
  // With a 4-word modulus and 3 plain words, 32 input bytes make 2 blocks and a result of 24
  // bytes.
  const int blocks = inputLength / blockBytes;
  const int result = blocks * PlainBlockBytes();
  if (input == nullptr) return result;
  if (outputRoom < result) return 0;
  for (int b = 0; b < blocks; ++b) {
    work_.LoadBytes(input + b * blockBytes, modulus_.WordCount(), blockBytes);
    work_.PowMod(exponent_, modulus_);
    work_.Normalize();
    work_.XorWord(mixingWord_);
    if (work_.WordCount() != plainWords_) return 0;
    work_.StoreBytes(output + b * PlainBlockBytes(), PlainBlockBytes());
  }
  return result;
}
