#include <gtest/gtest.h>

#include "host/http/served_address.h"

namespace host {
namespace {

TEST(ServedHost, GivesEachAddressOneSpelling) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Games.%65xample..", "games.example"},
        {"games.example%2E", "games.example"},
        {"a%2Fb.example", "a%2fb.example"},
        {"[0:0:0:0:0:0:0:1]", "[::1]"},
        {"[::0.0.0.1]", "[::1]"},
        {"[2001:DB8:0:0:1:0:0:1]", "[2001:db8::1:0:0:1]"},
        {"[2001:db8:0:1:1:1:1:1]", "[2001:db8:0:1:1:1:1:1]"},
        {"[1::]", "[1::]"},
        {"[::ffff:192.0.2.1]", "[::ffff:c000:201]"},
        {"[0001:2:3:4:5:6:7::]", "[1:2:3:4:5:6:7:0]"},
        // Not addresses, and so as they stand.
        {"[::1::2]", "[::1::2]"},
        {"[1:2:3:4:5:6:7:8:9]", "[1:2:3:4:5:6:7:8:9]"},
        {"[1:2:3:4:5:6:7:8::]", "[1:2:3:4:5:6:7:8::]"},
        {"[12345::]", "[12345::]"},
        {"[::1.2.3.256]", "[::1.2.3.256]"},
        {"[1.2.3.4::]", "[1.2.3.4::]"},
        {"[fe80::1%25eth0]", "[fe80::1%25eth0]"},
    };
    for (const auto& [host, served] : cases) EXPECT_EQ(ServedHost(host), served) << host;
}

}  // namespace
}  // namespace host
