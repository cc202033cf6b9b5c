#pragma once

#include <string>

namespace tovaro_server {

/// PBKDF2-HMAC-SHA256 rounds for a new password hash by default (OWASP's figure for this hash).
constexpr int kDefaultPasswordIterations = 600000;
/// The fewest rounds a deployment may configure.
constexpr int kMinPasswordIterations = 1000;

/// `count` bytes from the operating system's random source (getrandom), as lowercase hex. Message
/// ids are 16 of them: deleteMessage names no owner, so an id must be impossible to guess.
/// Throws std::runtime_error when the source fails, which it does not on a working kernel.
std::string RandomHex(std::size_t count);

/// A salted slow hash of `password`: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", with a
/// fresh 16-byte salt. The password itself is never stored, logged nor returned.
std::string HashPassword(const std::string& password, int iterations);

/// True when `password` is the one `stored` (a HashPassword result) was made from.
bool VerifyPassword(const std::string& password, const std::string& stored);

}  // namespace tovaro_server
