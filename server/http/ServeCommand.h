#pragma once

#include <string>
#include <vector>

#include "server/http/ServerOptions.h"

namespace deepshot::server {

// serve --db URI --listen HOST:PORT [--tls-cert PEM --tls-key PEM] [--port-file F]
//       [--access-log F]
// Port 0 takes a free port, written to the port file once the server listens. Plain HTTP is
// served on loopback addresses only; any other address needs TLS, or the command exits 2
// before binding. SIGTERM and SIGINT stop the server after the requests in flight, waiting for
// them at most five seconds (a second signal: not at all); SIGHUP reopens the access log (for log
// rotation). Returns the exit status: 0 after a clean stop, 2 for bad
// options, 1 when the store or the socket fails.
int runServeCommand(const std::vector<std::string>& args, const ServerOptions& options = {});

// Whether plain HTTP may be served on host: 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

}  // namespace deepshot::server
