#pragma once

#include <string>

namespace deepshot::test {

// A fresh self-signed certificate for the IP address 127.0.0.1 (a P-256 key, or a 2048-bit RSA
// key; one day valid), written as PEM files into dir: cert.pem and key.pem. Throws when OpenSSL
// fails.
struct SelfSignedCertificate {
    enum class Key { P256, Rsa };
    explicit SelfSignedCertificate(const std::string& dir, Key kind = Key::P256);
    std::string certFile;
    std::string keyFile;
};

}  // namespace deepshot::test
