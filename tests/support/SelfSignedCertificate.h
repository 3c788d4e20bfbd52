#pragma once

#include <string>

namespace deepshot::test {

// A fresh self-signed certificate for the IP address 127.0.0.1 (P-256 key, one day valid),
// written as PEM files into dir: cert.pem and key.pem. Throws when OpenSSL fails.
struct SelfSignedCertificate {
    explicit SelfSignedCertificate(const std::string& dir);
    std::string certFile;
    std::string keyFile;
};

}  // namespace deepshot::test
