#!/usr/bin/env python3
"""Makes a new chip-library key set: the deciphering key file the program reads
and the enciphering key file chiplibenc reads (the same entries plus the
private exponent, kept out of the installed data folder).

    python3 make_key.py PUBLIC.key PRIVATE.key

The modulus is the product of two random 64-bit primes with their top bits set,
so it takes exactly four words and every three-word plain block lies below it.
The deciphering exponent is 65537; the enciphering exponent is its inverse
modulo lcm(p - 1, q - 1). The mixing word has no zero byte, so that it differs
from the zero padding that ends a payload. Words are written least significant
first, as the program stores them.
"""
import math
import secrets
import sys


def is_probable_prime(n, rounds=48):
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for _ in range(rounds):
        a = secrets.randbelow(n - 3) + 2
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def random_prime(bits):
    while True:
        n = secrets.randbits(bits) | (3 << (bits - 2)) | 1
        if is_probable_prime(n):
            return n


def words(value, count):
    return " ".join("0x%08x" % ((value >> (32 * i)) & 0xFFFFFFFF) for i in range(count))


def random_word_without_zero_byte():
    while True:
        w = secrets.randbits(32)
        if all((w >> (8 * i)) & 0xFF for i in range(4)):
            return w


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_key.py PUBLIC.key PRIVATE.key")
    e = 65537
    while True:
        p, q = random_prime(64), random_prime(64)
        lam = math.lcm(p - 1, q - 1)
        if p != q and math.gcd(e, lam) == 1:
            break
    n = p * q
    assert n >> 127 == 1
    d = pow(e, -1, lam)
    mixing = random_word_without_zero_byte()
    ordinary = secrets.randbits(32)
    restricted = secrets.randbits(32)
    while restricted == ordinary:
        restricted = secrets.randbits(32)
    common = [
        "modulus %s" % words(n, 4),
        "mixing 0x%08x" % mixing,
        "ordinary 0x%08x" % ordinary,
        "restricted 0x%08x" % restricted,
    ]
    with open(sys.argv[1], "w") as f:
        f.write("# Chip-library deciphering key (words least significant first)\n")
        f.write("\n".join(common[:1] + ["exponent %d" % e] + common[1:]) + "\n")
    with open(sys.argv[2], "w") as f:
        f.write("# Chip-library enciphering key: never install this file\n")
        f.write("\n".join(common[:1] + ["exponent %d" % e, "private-exponent %s" % words(d, 4)] + common[1:]) + "\n")


if __name__ == "__main__":
    main()
