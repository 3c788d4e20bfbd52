/*
 * Builds a key and a certificate signed with that same key, then writes both as PEM files for a
 * TLS server on loopback. The fields and extensions are filled in first and the signature comes
 * last, because it covers them all. A failed check throws, and the smart pointers then free the
 * key and certificate.
 */
#include "support/SelfSignedCertificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace deepshot::test {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("openssl: ") + what);
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate(const std::string& dir, Key kind)
    : certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem") {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        kind == Key::Rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256"), EVP_PKEY_free);
    check(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    check(cert != nullptr, "certificate");
    // The stored version counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starts a minute in the past, so that a slightly late clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject is what marks the certificate as self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients match an IP address against the alternative name's IP entry, not a DNS one.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        check(ext != nullptr, "extension");
        // Adds a copy, so the original is still ours to free.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    FILE* f = std::fopen(certFile.c_str(), "w");
    check(f && PEM_write_X509(f, cert.get()), "write the certificate");
    std::fclose(f);
    f = std::fopen(keyFile.c_str(), "w");
    check(f && PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr),
          "write the key");
    std::fclose(f);
}

}  // namespace deepshot::test
