/*
 * Produces random hex strings and salted password hashes, and checks passwords against those
 * hashes. A hash is one text of four fields separated by "$", so the salt and the round count
 * travel with it and verification needs no other state. HashPassword draws a new salt and derives
 * the key; VerifyPassword splits the text, derives again with the stored values and compares.
 */
#include "server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "server/Text.h"

namespace tovaro_server {

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr const char* kScheme = "pbkdf2-sha256";

void FillRandom(unsigned char* bytes, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues after the bytes already filled.
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::vector<unsigned char> Derive(const std::string& password, const unsigned char* salt,
                                  std::size_t saltSize, int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                          static_cast<int>(saltSize), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // An empty result stands for failure, which VerifyPassword turns into a refusal.
    if (hex.size() % 2 != 0) return bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        char* end = nullptr;
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) return {};
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

}  // namespace

std::string RandomHex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    FillRandom(bytes.data(), bytes.size());
    return ToHex(bytes.data(), bytes.size());
}

std::string HashPassword(const std::string& password, int iterations) {
    unsigned char salt[kSaltBytes];
    FillRandom(salt, sizeof salt);
    const std::vector<unsigned char> hash = Derive(password, salt, sizeof salt, iterations);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" +
           ToHex(salt, sizeof salt) + "$" + ToHex(hash.data(), hash.size());
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
    const std::size_t a = stored.find('$');
    // A missing "$" carries npos into the next search, which then finds nothing, so testing c
    // alone covers all three. In "pbkdf2-sha256$600000$..." a is 13 and b is 20.
    const std::size_t b = stored.find('$', a == std::string::npos ? a : a + 1);
    const std::size_t c = stored.find('$', b == std::string::npos ? b : b + 1);
    if (c == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
    const std::optional<int64_t> iterations = ParseDecimal(stored.substr(a + 1, b - a - 1));
    const std::vector<unsigned char> salt = FromHex(stored.substr(b + 1, c - b - 1));
    const std::vector<unsigned char> expected = FromHex(stored.substr(c + 1));
    // The upper limit keeps the cast to int in range and bounds the work a stored text can demand.
    // The size check keeps the comparison below within expected.
    if (!iterations || *iterations < 1 || *iterations > 100000000 || salt.empty() ||
        expected.size() != kHashBytes) {
        return false;
    }
    const std::vector<unsigned char> actual =
        Derive(password, salt.data(), salt.size(), static_cast<int>(*iterations));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

}  // namespace tovaro_server
