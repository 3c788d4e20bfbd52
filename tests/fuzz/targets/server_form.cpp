// The reference server's reading of form bodies, the one thing every request to it carries.
#include <string>

#include "../FuzzTarget.h"
#include "server/http/FormFields.h"

DEEPSHOT_FUZZ_TARGET(server_form) {
    deepshot::server::parseForm(std::string(reinterpret_cast<const char*>(data), size));
}
