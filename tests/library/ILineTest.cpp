// Tests of ILine against big-integer results computed independently with python3 integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "library/ILine.h"

namespace {

// Hex text (optionally with a leading '-') to a normalised value.
ILine FromHex(std::string text) {
  // The sign is taken off first because the words hold only the magnitude; it is put back at the
  // end by subtraction.
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  std::vector<std::uint32_t> words;
  // Digits are taken in groups of eight from the right, so the least significant word comes first,
  // as LoadWords expects. For "123456789" the loop pushes 0x23456789 and then 0x1, and the last
  // group may be shorter than eight digits.
  for (int end = static_cast<int>(text.size()); end > 0; end -= 8) {
    int begin = end > 8 ? end - 8 : 0;
    words.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(begin, end - begin), nullptr, 16)));
  }
  ILine v;
  v.LoadWords(words.data(), static_cast<int>(words.size()));
  // Leading zeros in the text can give zero words at the top, and Normalize drops them so that
  // word counts and comparisons match the value.
  v.Normalize();
  if (!negative) return v;
  ILine zero;
  // A negative value is made as 0 - v, so each test with a negative input also leans on Subtract
  // giving the right sign.
  zero.Subtract(v);
  return zero;
}

// The top word is printed without padding and the lower ones with eight digits, so 0x100000002
// gives "100000002". The value has to be normalised: a zero word left on top would print as an
// extra "0" followed by padded digits, and the comparison with the expected text would fail.
std::string ToHex(const ILine& v) {
  std::string out;
  // Room for eight hex digits and the terminating null.
  char buf[9];
  for (int i = v.WordCount() - 1; i >= 0; --i) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%x" : "%08x", v.Word(i));
    out += buf;
  }
  // A zero prints as "0" even if its sign is set, so tests that care about the sign of zero must
  // ask IsNegative themselves.
  return (v.IsNegative() && out != "0" ? "-" : "") + out;
}

// A value of n words, each word all ones.
ILine AllOnes(int n) {
  // This is the largest value n words can hold, 2^(32n) - 1, so adding even 1 carries into a new
  // word.
  std::vector<std::uint32_t> words(n, 0xFFFFFFFFu);
  ILine v;
  v.LoadWords(words.data(), n);
  return v;
}

// Gives the code of the XLine the action throws, or 0 if it throws nothing. Other exception types
// pass through and fail the test. The parameter is a plain function pointer, so the lambdas cannot
// capture and each has to build its own values.
int XLineCode(void (*action)()) {
  try {
    action();
  } catch (const XLine& e) {
    return e.code;
  }
  return 0;
}

// One division, all in hex. The results are compared as text, so the expected columns need lower
// case and no leading zeros.
struct DivModCase {
  const char* dividend;
  const char* divisor;
  const char* quotient;
  const char* remainder;
};

class ILineDivModTest : public testing::TestWithParam<DivModCase> {};

TEST_P(ILineDivModTest, MatchesIntegerDivision) {
  ILine q = FromHex(GetParam().dividend);
  ILine r;
  // The quotient replaces the dividend in q and the remainder goes to r. For
  // 0x800000000000000000000003 divided by 0x200000000000000000000001, three times the divisor is
  // 0x600000000000000000000003, which leaves quotient 3 and remainder 0x200000000000000000000000.
  q.DivMod(FromHex(GetParam().divisor), r);
  EXPECT_EQ(ToHex(q), GetParam().quotient);
  EXPECT_EQ(ToHex(r), GetParam().remainder);
}

// Expected values: python3 a // b and a % b.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Python, ILineDivModTest, testing::Values(
    DivModCase{"bbe501a01101a9238f9c1493725652afae822674121e4f14ad8a8a930c0041f4", "bff0c7a721b48eb13c7aeac6f13c3217", "fa9a8a73f9181d8e31b606015a3b346b", "a65f712a4ebe8547040e81d95c5da657"},
    DivModCase{"ee0ac5b42d6da85e129c3a55d8d9166faaecc23f2feddb5a4612b18a827ba63e64639f69e3a14f3fa02a8773faeb557904c9b5c16f7886f882d4be9dd0a9f31f262ad5b21b72f9f49da7a46537a90081c508610d858c5a8180db2102a86b1dfca4b2edf743cf1b4431cf77fcef8a32830ded4a27", "d437182a935d44c93a415eccb1854a9787188dcc25a22c0eab7880d18632d11ef54294c7682cee90949eed8cab704ec42fb799b2", "11f27d0f4e24a0b6c5aafbbfbefdb83b0a6bd95b04e7b6e554efbd5ce09fc43c97267872723ad18d9a8504bc44c2f49cea05111e5d88d9593e54320c60ca440fc", "1f00fd11c09516c328a06b2bd7a69af29d03312962d5dd5033fddb3850cb0c976a7ce53f9325e74d8b2a5891229350f760bd7eef"},
    DivModCase{"d12d3591a25ff5e6fce6039b46dcad345fe673c4cf0490a94352ff86bf9d90d0d714d70270502f9fe4f99fb57f4c109dfcf2a371e5adcd0214cb1cfd1a45c24724f872a94be074ddfdeb6540ce75d503a8b5a1ec994c0993264d32d6a1555856b90d4324cc4d9e6d500d0851cd2fb66acd192de7", "8c8bd3d21818f0338f539646a33f89398d9c8b1660296c506ccd6b8b2c6f2ac7dfd6942cae54996a2c777b91cff56b899a3f77847b4730eb91c853e98af9505a6b031547e279dc5a62f361fbb2e10671de8238a94f5ff0eebd305dc99fc810f6d116b08db606b3382d6e6a0248164272", "17d02040e", "6de9ca5aab118d3dd46e8510ba12f62f3afe3568d0cf3ec49e7bb6f8dea3466130761d78d2f1675e3931266e2634f2235dd5477940547960c45962cc741c37593ec1097f75d6f0093a6e3e1ad741f4dff8d5e2c01ddbd4ddb8d9100164bc1370b94a5b0d3ed4abe75e30301a53f3c3ab"},
    DivModCase{"feba17f79179eea90018b5c03b9c6979bb12f2aa", "fffffffb", "feba17fc8b1c6697b7a6b6b6d1ddfb0b", "d468d9e1"},
    DivModCase{"a8bed9e24f478d23091d90a0", "b8c6a0d6a4554e11122143ad2a767c4cb7cb0cb2", "0", "a8bed9e24f478d23091d90a0"},
    DivModCase{"ffffffffffffffffffffffffffffffffffffffffffffffff", "ffffffffffffffffffffffff", "1000000000000000000000001", "0"},
    // Quotient estimates that need correcting, including the rare final decrement.
    DivModCase{"7fffffff800000010000000000000000", "800000000000000000000003", "ffffffff", "fffffffd00000003"},
    DivModCase{"80000000000000000000000000000000", "800000000000000000000001", "ffffffff", "7fffffffffffffff00000001"},
    DivModCase{"800000000000000000000003", "200000000000000000000001", "3", "200000000000000000000000"},
    DivModCase{"7fffffff800000000000000000000000", "800000000000000000000001", "fffffffe", "7fffffffffffffff00000002"},
    DivModCase{"8000000000000000fffffffe00000000", "8000000000000000ffffffff", "ffffffff", "7fffffffffffffffffffffff"}));
// clang-format on

struct PowModCase {
  // The base may be longer than the modulus, as in the second row, and the modulus may be even.
  const char* base;
  const char* exponent;
  const char* modulus;
  const char* result;
};

class ILinePowModTest : public testing::TestWithParam<PowModCase> {};

TEST_P(ILinePowModTest, MatchesModularPower) {
  ILine v = FromHex(GetParam().base);
  // The result replaces the base. With exponent 1 and a base below the modulus, as in the last
  // row, the base has to come back unchanged.
  v.PowMod(FromHex(GetParam().exponent), FromHex(GetParam().modulus));
  EXPECT_EQ(ToHex(v), GetParam().result);
}

// Expected values: python3 pow(base, exponent, modulus).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Python, ILinePowModTest, testing::Values(
    PowModCase{"1d31d5c434f0ff0dd54f8a3022714822", "10001", "988cb680c99eece7104361e14648e18b", "1909af48d5b317af32b0be489af76b58"},
    PowModCase{"9009c4e28dbe503f100c995ca1bd5906e465e762899742b6", "bb290ba4729b805f", "a350a6bc6ef6d59ab80331d634284618", "799a9155a63570b24ba55f26bd9b5b08"},
    PowModCase{"89443324b81fe68627eaa829", "3", "da588f18391a82e0df9ef9b5e4de76a4b3bcf02ab0afcdab11e798ae41c8a840", "6cf1ae3db18ee064faf05919af2fba522d09d989ff9510e9ad38b59505974a79"},
    PowModCase{"9c4b0255ea38fdb8454594d35e47e350ab5fa2074f95c05b3d59efa67a774271bc1a9d560dedeffc", "c9c1d2a8a3ef0afc8156b99b", "ae6569d6ddcfacaba043ed41f99d8808fc77c17cb47e3a188600f488dacd0f50978f02a5fc0742dfc8d4099ed9ff62ba01482c0b2edcfeb8", "37aca85ac11dbc613c75c1697b2716a30d5515eda3300f7143ea136ca787d773ba9f559f872f115836090190732a5349cdb6133852554aa0"},
    PowModCase{"3039", "1", "f4243", "3039"}));
// clang-format on

struct SignedCase {
  // Shared by two suites: in the subtraction tests b is the number taken away, in the remainder
  // tests it is the modulus.
  const char* a;
  const char* b;
  const char* result;
};

class ILineSubtractTest : public testing::TestWithParam<SignedCase> {};

TEST_P(ILineSubtractTest, GivesSignedDifference) {
  ILine v = FromHex(GetParam().a);
  // Both signs count, so the magnitudes are sometimes added and sometimes subtracted: -5 - (-5) is
  // 0, while 7 - 9 changes sign and gives -2.
  v.Subtract(FromHex(GetParam().b));
  EXPECT_EQ(ToHex(v), GetParam().result);
  // ToHex hides the sign of a zero, so a "negative zero" left by equal operands would only show up
  // here.
  if (ToHex(v) == "0") {
    EXPECT_FALSE(v.IsNegative());
  }
}

// Expected values: python3 a - b, every sign combination.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Python, ILineSubtractTest, testing::Values(
    SignedCase{"f95f7c2c414bdbf01f489792", "d6295e3592d660c39654ef6698f4b1cd", "-d6295e349976e4975509137679ac1a3b"},
    SignedCase{"-9c0d8aa0fed28ad4ab966acf", "db2ca0fdbff5ead2", "-9c0d8aa1d9ff2bd26b8c55a1"},
    SignedCase{"ff512f73288f22b5", "-95ab65b20ea5341b30d636bb", "95ab65b30df6638e59655970"},
    SignedCase{"-906d3d311920c03e60f17e516c4a14ac", "-dab86a1c103dbe0d91d16d48", "-906d3d303e68562250b3c043da78a764"},
    SignedCase{"-a04adc790e80f062364bb391", "-b0390464a3d571b5e96c9b2a9205ea9c", "b0390464038a953cdaebaac85bba370b"},
    SignedCase{"-5", "-5", "0"},
    SignedCase{"5", "5", "0"},
    SignedCase{"7", "9", "-2"}));
// clang-format on

class ILineNegativeModTest : public testing::TestWithParam<SignedCase> {};

TEST_P(ILineNegativeModTest, GivesRemainderInRange) {
  ILine v = FromHex(GetParam().a);
  // The remainder of a negative value is moved up into the range 0 to m - 1: -7 is -2 * 5 + 3, so
  // the result is 3 and not -2. An exact multiple such as -10 by 5 must stay 0 and not become 5.
  v.Mod(FromHex(GetParam().b));
  EXPECT_EQ(ToHex(v), GetParam().result);
  // Needed besides the text check, which would not show a minus sign on a zero remainder.
  EXPECT_FALSE(v.IsNegative());
}

// Expected values: python3 a % m (never negative for m > 0).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Python, ILineNegativeModTest, testing::Values(
    SignedCase{"-7", "5", "3"},
    SignedCase{"-a", "5", "0"},
    SignedCase{"-ef8e07526034574f327afa6ad48b8114356a245745784af1ab688972", "8094bf2bcd06b6b9a643457e", "dc678c266de6618b6b10748"},
    SignedCase{"-b9539bec5d7bcfa0", "fffffff1", "c69e0cd8"}));
// clang-format on

TEST(ILineTest, DivisionByZeroRaisesCode1) {
  // A default-constructed ILine serves as the zero divisor.
  EXPECT_EQ(XLineCode([] {
              ILine v = FromHex("123456789abcdef");
              ILine r;
              v.DivMod(ILine(), r);
            }),
            1);
  // Division by a single word takes its divisor and remainder as plain words, so its zero case is
  // checked separately.
  EXPECT_EQ(XLineCode([] {
              ILine v = FromHex("123456789abcdef");
              std::uint32_t r = 0;
              v.DivideWord(0, r);
            }),
            1);
}

TEST(ILineTest, ResultsThatDoNotFitRaiseCode5) {
  // A carry out of 29 words would need a 30th.
  EXPECT_EQ(XLineCode([] { AllOnes(29).AddMagnitude(FromHex("1")); }), 5);
  // Doubling 2^928 - 1 gives 2^929 - 2, which spills one bit into a new word; the multiplication
  // and the shift must both refuse it.
  EXPECT_EQ(XLineCode([] { AllOnes(29).MultiplyWord(2); }), 5);
  EXPECT_EQ(XLineCode([] { AllOnes(29).ShiftLeft(1); }), 5);
  // Factors of 16 and 15 words could need 31 words.
  EXPECT_EQ(XLineCode([] { AllOnes(16).Multiply(AllOnes(15)); }), 5);
  // A dividend of 30 words has no room for the normalising shift.
  EXPECT_EQ(XLineCode([] {
              // A 30-word value can be loaded, so the failure comes from the division itself. The
              // divisor's top word is 0x10, whose highest bit lies 27 places below the top of the
              // word, so a shift is really needed here.
              ILine v = AllOnes(30);
              ILine r;
              v.DivMod(FromHex("100000000000000001"), r);
            }),
            5);
  // Without a carry the same sizes are fine.
  ILine v = AllOnes(28);
  // 2^896 - 1 plus 1 is 2^896, a single bit in the 29th word, so the count grows by one and
  // nothing is thrown.
  v.AddMagnitude(FromHex("1"));
  EXPECT_EQ(v.WordCount(), 29);
}

TEST(ILineTest, FifteenByFifteenWordProductFits) {
  // python3: a * b
  ILine v = FromHex(
      "c7a32edbcb7a71c3dbd9b627d06b2d215ded7110c58cb457ee7fa1507364082b83ca1567823d641962b19e8e3540534985f3fb"
      "c23d"
      "72b8250001b6e6");
  // Two 15-word factors are the largest equal sizes whose product is sure to fit in 30 words.
  v.Multiply(
      FromHex("8980d69cd55fe367151e6d112235e7c73ba60fcdd00f4372eef854d9f49ec3dc4afe21c80b343e24c674829ee2794d"
              "316df10bbada"
              "25fef7ed61a337"));
  EXPECT_EQ(
      ToHex(v),
      "6b3acd07c4cc1b0465d6bc72550b50fecd055c28de70117204d5c538568566c602f0194f35eb774f03833963a9dccd91a2783"
      "44e23668f710f143fcd44c017baa82a6e8a1ea401129bd0b1d43d29a924c9ac9b848567fe7e071fe1a60738a05d52e3d69301c"
      "c4dead577d8c5c493dd9d464961d752f8bd6a");
  EXPECT_EQ(v.WordCount(), 30);
}

TEST(ILineTest, BadWordRunsAndEmptyValuesRaiseTheirCodes) {
  // The source has two words, numbered 0 and 1. A run is named by its highest word and its length,
  // so starting at word 2 is outside the source and gives code 2, while three words down from word
  // 1 would pass below word 0 and give code 3.
  EXPECT_EQ(XLineCode([] { ILine().ExtractWords(FromHex("1234567890abcdef"), 2, 1); }), 2);
  EXPECT_EQ(XLineCode([] { ILine().ExtractWords(FromHex("1234567890abcdef"), 1, 3); }), 3);
  EXPECT_EQ(XLineCode([] {
              ILine empty;
              // Loading no words gives a value without any word, which differs from zero, a value
              // with one word. BitLength then has no top word to look at.
              empty.LoadWords(nullptr, 0);
              empty.BitLength();
            }),
            4);
  ILine run;
  // Counting from the least significant end, word 2 is 22222222 and word 1 is 33333333, and they
  // keep their order in the result.
  run.ExtractWords(FromHex("11111111222222223333333344444444"), 2, 2);
  EXPECT_EQ(ToHex(run), "2222222233333333");
}

TEST(ILineTest, ShiftRightOfOneGivesNormalisedZero) {
  ILine v = FromHex("1");
  // The only set bit is shifted out, and zero must still keep one word rather than none.
  v.ShiftRight(1);
  EXPECT_TRUE(v.IsZero());
  EXPECT_EQ(v.WordCount(), 1);
  ILine w = FromHex("100000000");
  // The bit moves from the second word to the top of the first, so the emptied upper word has to
  // be dropped.
  w.ShiftRight(1);
  EXPECT_EQ(ToHex(w), "80000000");
  EXPECT_EQ(w.WordCount(), 1);
}

TEST(ILineTest, BytesLoadAndStoreLittleEndian) {
  const std::uint8_t in[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  ILine v;
  // The second argument is a capacity in words: six bytes need two words, and one word holds only
  // four.
  EXPECT_FALSE(v.LoadBytes(in, 1, 6));
  ASSERT_TRUE(v.LoadBytes(in, 2, 6));
  EXPECT_EQ(ToHex(v), "60504030201");
  std::uint8_t out[8] = {};
  // Storing works in whole words, so this two-word value needs eight bytes although only six are
  // significant. Seven are refused, and with eight the last two come out as zero.
  EXPECT_FALSE(v.StoreBytes(out, 7));
  ASSERT_TRUE(v.StoreBytes(out, 8));
  const std::uint8_t expected[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), std::vector<std::uint8_t>(expected, expected + 8));
  // BitLength gives the index of the highest set bit, not the number of bits: sixteen zero digits
  // are 64 bits and the leading 8 adds 3, giving 67, while 1 gives 0.
  EXPECT_EQ(FromHex("80000000000000000").BitLength(), 67);
  EXPECT_EQ(FromHex("1").BitLength(), 0);
}

}  // namespace
