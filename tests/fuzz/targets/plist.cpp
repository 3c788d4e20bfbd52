// The plist reader (sprite sheets, particle designs, the message table, the credential store).
#include "tide/resources/Plist.h"
#include "../FuzzTarget.h"

DEEPSHOT_FUZZ_TARGET(plist) {
    fuzzQuietLog();
    tide::readPlistValueFromData(data, size);
    tide::readPlistData(data, size);
}
