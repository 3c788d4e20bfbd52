// The manifest reader is shared by the content tools and these tests; it is compiled into the
// test binary from its one source file.
#include "../../../tools/common/Manifest.cpp"
