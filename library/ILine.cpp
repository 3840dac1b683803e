// ILine arithmetic: loads and stores, magnitude add/subtract, products, long division and modular power.
#include "library/ILine.h"

#include <cstring>

#include "foundation/Exceptions.h"

namespace {

// A carry may add a top word only below this many words.
constexpr int kGrowLimit = ILine::kMaxWords - 1;

constexpr int kErrDivideByZero = 1;
constexpr int kErrRunTop = 2;
constexpr int kErrRunLength = 3;
constexpr int kErrNoWords = 4;
constexpr int kErrOverflow = 5;

// Counts down from bit 31, so 0x00010000 gives 15 and a zero word gives 32. The n < 32 test comes
// first because a shift by 32 would be undefined.
int LeadingZeros(std::uint32_t word) {
  int n = 0;
  while (n < 32 && (word & (0x80000000u >> n)) == 0) ++n;
  return n;
}

}  // namespace

// Zero is one word holding 0, the form IsZero tests for. A count of 0 is a different state, which
// BitLength refuses.
void ILine::Clear() {
  std::memset(words_, 0, sizeof words_);
  wordCount_ = 1;
  negative_ = false;
}

void ILine::SetInt(std::int32_t value) {
  Clear();
  words_[0] = static_cast<std::uint32_t>(value);
}

// The count becomes n even when the top words are zero. Call Normalize before comparing or
// dividing such a value, since both go by the word count.
bool ILine::LoadWords(const std::uint32_t* words, int n) {
  if (n < 0 || n > kMaxWords) return false;
  for (int i = 0; i < n; ++i) words_[i] = words[i];
  wordCount_ = n;
  negative_ = false;
  return true;
}

bool ILine::LoadBytes(const std::uint8_t* bytes, int n, int byteCount) {
  if (n < 0 || n > kMaxWords || byteCount < 0 || byteCount > 4 * n) return false;
  for (int i = 0; i < n; ++i) words_[i] = 0;
  // Byte 5, for example, lands in word 1 at bits 8 to 15.
  for (int b = 0; b < byteCount; ++b) words_[b / 4] |= std::uint32_t{bytes[b]} << (8 * (b % 4));
  wordCount_ = n;
  negative_ = false;
  return true;
}

bool ILine::StoreBytes(std::uint8_t* out, int room) const {
  if (room < 4 * wordCount_) return false;
  for (int b = 0; b < 4 * wordCount_; ++b) out[b] = static_cast<std::uint8_t>(words_[b / 4] >> (8 * (b % 4)));
  return true;
}

int ILine::Normalize() {
  // Words above the count may hold old contents, as after LoadWords. They are cleared first
  // because the scan below starts at the last word of the array, not at the count.
  for (int i = wordCount_ < 0 ? 0 : wordCount_; i < kMaxWords; ++i) words_[i] = 0;
  int top = kMaxWords - 1;
  while (top > 0 && words_[top] == 0) --top;
  wordCount_ = top + 1;
  return wordCount_;
}

// The count stays as it is, even if the top word becomes zero.
void ILine::XorWord(std::uint32_t word) {
  for (int i = 0; i < wordCount_; ++i) words_[i] ^= word;
}

int ILine::CompareMagnitude(const ILine& other) const {
  // Deciding by word count is right only when neither value has zero words on top. Signs play no
  // part here.
  if (wordCount_ != other.wordCount_) return wordCount_ > other.wordCount_ ? 1 : -1;
  for (int i = wordCount_ - 1; i >= 0; --i)
    if (words_[i] != other.words_[i]) return words_[i] > other.words_[i] ? 1 : -1;
  return 0;
}

bool ILine::IsGreater(const ILine& other) const { return CompareMagnitude(other) > 0; }
bool ILine::IsNotLess(const ILine& other) const { return CompareMagnitude(other) >= 0; }

void ILine::AddMagnitude(const ILine& other) {
  int n = wordCount_ > other.wordCount_ ? wordCount_ : other.wordCount_;
  std::uint64_t carry = 0;
  std::uint32_t sum[kMaxWords];
  for (int i = 0; i < n; ++i) {
    carry += std::uint64_t{WordOrZero(i)} + other.WordOrZero(i);
    sum[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  // The sum is built aside and checked before anything is stored, so a throw leaves this value
  // unchanged. With 28 words a carry makes a 29th; with 29 or more it throws.
  if (carry != 0 && n >= kGrowLimit) throw XLine(kErrOverflow);
  for (int i = 0; i < n; ++i) words_[i] = sum[i];
  wordCount_ = n;
  if (carry != 0) words_[wordCount_++] = static_cast<std::uint32_t>(carry);
}

// Does nothing when other is the larger magnitude, so callers must order the operands first. In
// return the last borrow is always zero.
void ILine::SubtractMagnitude(const ILine& other) {
  if (!IsNotLess(other)) return;
  std::int64_t borrow = 0;
  for (int i = 0; i < wordCount_; ++i) {
    std::int64_t d = std::int64_t{words_[i]} - other.WordOrZero(i) - borrow;
    borrow = d < 0 ? 1 : 0;
    // The cast wraps a negative difference modulo 2^32: 0 - 1 stores 0xFFFFFFFF and borrows 1 from
    // the next word.
    words_[i] = static_cast<std::uint32_t>(d);
  }
  Normalize();
}

void ILine::Subtract(const ILine& other) {
  if (negative_ != other.negative_) {
    AddMagnitude(other);  // the sign of the value stands
    return;
  }
  // Same signs: the larger magnitude decides the sign of the difference.
  bool keep = negative_ ? IsGreater(other) : IsNotLess(other);
  // For 3 - 5 the operands are swapped, 5 - 3 = 2, and the sign is flipped to give -2. Two equal
  // negative values also take the swapped path, so their zero comes out non-negative.
  if (keep) {
    SubtractMagnitude(other);
    return;
  }
  ILine diff = other;
  diff.SubtractMagnitude(*this);
  bool resultNegative = !negative_;
  *this = diff;
  negative_ = resultNegative;
}

void ILine::MultiplyWord(std::uint32_t word) {
  if (word == 0) {
    Clear();
    return;
  }
  std::uint64_t carry = 0;
  std::uint32_t product[kMaxWords];
  for (int i = 0; i < wordCount_; ++i) {
    carry += std::uint64_t{words_[i]} * word;
    product[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0 && wordCount_ >= kGrowLimit) throw XLine(kErrOverflow);
  for (int i = 0; i < wordCount_; ++i) words_[i] = product[i];
  if (carry != 0) words_[wordCount_++] = static_cast<std::uint32_t>(carry);
}

void ILine::Multiply(const ILine& other) {
  if (other.IsZero()) {
    Clear();
    return;
  }
  if (IsZero()) return;
  if (other.wordCount_ == 1) {
    MultiplyWord(other.words_[0]);
    return;
  }
  // The limit goes by word counts, not by the actual product: 15 by 15 words is accepted, 16 by 15
  // is refused even if the result would fit.
  if (wordCount_ + other.wordCount_ > kMaxWords) throw XLine(kErrOverflow);
  std::uint32_t product[kMaxWords] = {};
  for (int j = 0; j < other.wordCount_; ++j) {
    std::uint64_t carry = 0;
    for (int i = 0; i < wordCount_; ++i) {
      // Product, old word and carry together reach at most 2^64 - 1, so the 64-bit sum cannot
      // overflow.
      carry += std::uint64_t{words_[i]} * other.words_[j] + product[i + j];
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // No earlier row has reached this word, so it is assigned rather than added to.
    product[wordCount_ + j] = static_cast<std::uint32_t>(carry);
  }
  std::memcpy(words_, product, sizeof words_);
  negative_ = negative_ != other.negative_;
  wordCount_ = kMaxWords;
  Normalize();
}

// Works from the top word down. rest is below the divisor before each step, so each quotient digit
// fits 32 bits. For 2^32 / 10 the top word leaves rest 1, then the low word gives 429496729 with
// remainder 6.
void ILine::DivideWord(std::uint32_t divisor, std::uint32_t& remainder) {
  if (divisor == 0) throw XLine(kErrDivideByZero);
  std::uint64_t rest = 0;
  for (int i = wordCount_ - 1; i >= 0; --i) {
    rest = (rest << 32) | words_[i];
    words_[i] = static_cast<std::uint32_t>(rest / divisor);
    rest %= divisor;
  }
  remainder = static_cast<std::uint32_t>(rest);
  negative_ = false;
  Normalize();
}

// Takes the words top - length + 1 to top: top 4 with length 3 takes words 2, 3 and 4. Zero words
// on top are trimmed, so the result can have fewer than length words.
void ILine::ExtractWords(const ILine& source, int top, int length) {
  if (top >= source.wordCount_) throw XLine(kErrRunTop);
  if (top + 1 < length) throw XLine(kErrRunLength);
  // The source may be this value: copy before writing.
  std::uint32_t run[kMaxWords];
  for (int i = 0; i < length; ++i) run[i] = source.words_[top - length + 1 + i];
  for (int i = 0; i < length; ++i) words_[i] = run[i];
  wordCount_ = length;
  negative_ = false;
  Normalize();
}

// bits must stay below 32, as the complementary shift by 32 - bits requires. The loop runs from
// the top down so that each lower neighbour is read before it is shifted.
void ILine::ShiftLeft(int bits) {
  if (bits <= 0) return;
  std::uint32_t out = words_[wordCount_ - 1] >> (32 - bits);
  if (out != 0 && wordCount_ >= kGrowLimit) throw XLine(kErrOverflow);
  for (int i = wordCount_ - 1; i > 0; --i) words_[i] = (words_[i] << bits) | (words_[i - 1] >> (32 - bits));
  words_[0] <<= bits;
  if (out != 0) words_[wordCount_++] = out;
}

void ILine::ShiftRight(int bits) {
  if (bits <= 0) return;
  for (int i = 0; i < wordCount_ - 1; ++i) words_[i] = (words_[i] >> bits) | (words_[i + 1] << (32 - bits));
  words_[wordCount_ - 1] >>= bits;
  if (wordCount_ > 1 && words_[wordCount_ - 1] == 0) --wordCount_;
}

// Leaves the quotient in this value and the rest in remainder, which must be a different object.
// The divisor's top word must not be zero, or the normalising shift would be 32.
void ILine::DivMod(const ILine& divisor, ILine& remainder) {
  if (divisor.IsZero()) throw XLine(kErrDivideByZero);
  if (divisor.wordCount_ == 1) {
    std::uint32_t rest = 0;
    DivideWord(divisor.words_[0], rest);
    remainder.Clear();
    remainder.words_[0] = rest;
    return;
  }
  if (wordCount_ >= kMaxWords) throw XLine(kErrOverflow);

  // Long division (Knuth, algorithm D) with the divisor's top bit at bit 31,
  // so that each quotient estimate is at most two too large.
  const int shift = LeadingZeros(divisor.words_[divisor.wordCount_ - 1]);
  ILine v = divisor;
  v.negative_ = false;
  v.ShiftLeft(shift);
  ILine u = *this;
  u.negative_ = false;
  const int before = u.wordCount_;
  u.ShiftLeft(shift);
  // The working dividend thus always has one word more than the original, so u.words_[j + n]
  // exists for the first quotient digit.
  if (u.wordCount_ == before) u.words_[u.wordCount_++] = 0;

  const int n = v.wordCount_;
  const int m = u.wordCount_ - n - 1;
  std::uint32_t quotient[kMaxWords] = {};
  const std::uint64_t vTop = v.words_[n - 1];
  const std::uint64_t vNext = v.words_[n - 2];
  for (int j = m; j >= 0; --j) {
    std::uint64_t num = (std::uint64_t{u.words_[j + n]} << 32) | u.words_[j + n - 1];
    std::uint64_t qhat = num / vTop;
    std::uint64_t rhat = num % vTop;
    for (int k = 0; k < 2 && (qhat > 0xFFFFFFFFu || qhat * vNext > ((rhat << 32) | u.words_[j + n - 2]));
         ++k) {
      --qhat;
      rhat += vTop;
      // Once rhat passes 32 bits the estimate cannot be too large any more, and rhat << 32 would
      // lose bits.
      if (rhat > 0xFFFFFFFFu) break;
    }
    ILine product = v;
    product.MultiplyWord(static_cast<std::uint32_t>(qhat));
    ILine run;
    run.ExtractWords(u, j + n, n + 1);
    // The estimate can still be one too large. It must be corrected here, because
    // SubtractMagnitude would silently leave run unchanged if product were greater.
    if (product.IsGreater(run)) {
      --qhat;
      product.Subtract(v);
    }
    run.SubtractMagnitude(product);
    // run was trimmed, so missing top words are written back as zeros over the old digits.
    for (int i = 0; i <= n; ++i) u.words_[j + i] = run.WordOrZero(i);
    quotient[j] = static_cast<std::uint32_t>(qhat);
  }

  std::memcpy(words_, quotient, sizeof words_);
  // A dividend with fewer words than the divisor makes m negative and skips the loop. The count is
  // then zero or less, and Normalize turns it into a one-word zero.
  wordCount_ = m + 1;
  negative_ = false;
  Normalize();
  // u now holds the remainder multiplied by 2^shift, so it is shifted back.
  remainder = u;
  remainder.Normalize();
  remainder.ShiftRight(shift);
  remainder.Normalize();
}

// For a positive modulus the result lies from 0 to modulus - 1, also for negative values: -7 mod 5
// finds rest 2 and returns 5 - 2 = 3.
void ILine::Mod(const ILine& modulus) {
  ILine rest;
  if (!negative_) {
    DivMod(modulus, rest);
    *this = rest;
    return;
  }
  negative_ = false;
  DivMod(modulus, rest);
  if (rest.IsZero()) {
    Clear();
    return;
  }
  *this = modulus;
  Subtract(rest);
}

// The full square is formed before it is reduced. For a value already below the modulus, 14 words
// give at most 28, while 15 can give 30, which DivMod refuses.
void ILine::SquareMod(const ILine& modulus) {
  ILine factor = *this;
  Multiply(factor);
  Mod(modulus);
}

// Returns the index of the highest set bit, not a count: 1 gives 0 and 0x100 gives 8. Zero gives 0
// as well.
int ILine::BitLength() const {
  if (wordCount_ == 0) throw XLine(kErrNoWords);
  for (int i = wordCount_ - 1; i >= 0; --i)
    if (words_[i] != 0) return 32 * i + 31 - LeadingZeros(words_[i]);
  return 0;
}

// Walks the exponent from its lowest bit, squaring base at each step and multiplying it into acc
// where the bit is set: exponent 5 combines base^1 and base^4. This value is written only at the
// end, so a throw leaves it unchanged.
void ILine::PowMod(const ILine& exponent, const ILine& modulus) {
  exponent.BitLength();  // refuses an exponent without words
  ILine base = *this;
  base.Mod(modulus);
  ILine acc;
  for (int w = 0; w < exponent.wordCount_; ++w) {
    for (int bit = 0; bit < 32; ++bit) {
      if (exponent.words_[w] & (1u << bit)) {
        // acc starts at zero, meaning that nothing has been multiplied in yet, so the first set
        // bit copies base.
        if (acc.IsZero()) {
          acc = base;
        } else {
          acc.Multiply(base);
          acc.Mod(modulus);
        }
      }
      base.SquareMod(modulus);
    }
  }
  *this = acc;
}
