/*
 * Restricts an OpenSSL context to the protocol versions, options and cipher suites the server
 * accepts.
 */
#include "server/http/TlsPolicy.h"

#include <openssl/ssl.h>

namespace deepshot::server {

bool applyTlsPolicy(SSL_CTX* context) {
    // This list governs TLS 1.2 only; OpenSSL configures the TLS 1.3 suites separately, so they
    // keep their defaults.
    static const char kTls12Ciphers[] =
        "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
        "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
        "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
    SSL_CTX_set_options(
        context, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    return SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_cipher_list(context, kTls12Ciphers) == 1;
}

}  // namespace deepshot::server
