#pragma once

typedef struct ssl_ctx_st SSL_CTX;

namespace deepshot::server {

// What the server's TLS offers, whatever the certificate's key (RSA or ECDSA): TLS 1.2 and 1.3
// only; on 1.2 only ECDHE key exchange (forward secrecy) with AEAD ciphers (GCM,
// ChaCha20-Poly1305), in the server's order of preference rather than the client's; no
// renegotiation, no compression. False when the library refuses the settings.
bool applyTlsPolicy(SSL_CTX* context);

}  // namespace deepshot::server
