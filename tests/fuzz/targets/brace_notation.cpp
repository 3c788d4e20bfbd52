// The brace notation of sheets and layouts: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
#include <string>

#include "../FuzzTarget.h"
#include "tide/resources/Plist.h"

DEEPSHOT_FUZZ_TARGET(brace_notation) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tide::pointFromString(text);
    tide::sizeFromString(text);
    tide::rectFromString(text);
}
