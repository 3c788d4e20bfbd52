/*
 * Checks which addresses count as this machine, which may receive a secret, and how an address is
 * shortened for messages. One table drives the first two questions together, so each URL is judged
 * by both functions.
 */
#include "tide/services/HttpAddress.h"

#include <gtest/gtest.h>

using namespace tide;

TEST(HttpAddressTest, ThisMachineIsLoopbackAsCurlReadsTheHost) {
    struct Case {
        const char* url;
        bool thisMachine;
        bool secret;
    };
    const Case cases[] = {
        {"https://accounts.example/tarnu", false, true},
        {"HTTPS://accounts.example", false, true},
        {"http://127.0.0.1:8080/tarnu", true, true},
        {"http://127.0.0.2/x", true, true},
        {"http://127.255.255.254/x", true, true},
        {"http://127.1/x", true, true},  // curl connects to 127.0.0.1 for it
        {"http://localhost/x", true, true},
        {"http://LOCALHOST:99/x", true, true},
        {"http://[::1]:99/x", true, true},
        {"http://[0:0:0:0:0:0:0:1]/x", true, true},
        {"https://127.0.0.1/x", true, true},
        {"http://128.0.0.1/x", false, false},
        {"http://126.255.255.255/x", false, false},
        {"http://[::2]/x", false, false},
        {"http://[::ffff:10.0.0.1]/x", false, false},
        {"http://accounts.example/tarnu", false, false},
        {"http://127.0.0.1.evil.example/", false, false},
        {"http://localhost.evil.example/", false, false},
        {"http://127.0.0.1@evil.example/", false, false},
        {"http://evil.example#@127.0.0.1/", false, false},
        // curl takes everything up to the '@' as user info and connects to 127.0.0.1.
        {"http://evil.example\\@127.0.0.1/", true, true},
        {"http://[::1].evil/", false, false},
        {"ftp://127.0.0.1/", false, false},
        {"https://", false, false},
        {"/tarnu/guge/zhuce.php", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpAddress::isThisMachine(c.url), c.thisMachine) << c.url;
        EXPECT_EQ(HttpAddress::secretMayGoTo(c.url), c.secret) << c.url;
    }
}

TEST(HttpAddressTest, MessagesNameTheAddressWithoutItsQuery) {
    EXPECT_EQ(HttpAddress::withoutQuery("http://h/gift.php?code=SECRET&id=7"), "http://h/gift.php");
    // A fragment is cut like a query, because it can carry the same code.
    EXPECT_EQ(HttpAddress::withoutQuery("http://h/p#code=SECRET"), "http://h/p");
    EXPECT_EQ(HttpAddress::withoutQuery("http://h/p"), "http://h/p");
}
