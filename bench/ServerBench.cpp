// The reference server's costs: a kept-alive loopback round trip through the HTTP layer, one
// redeem transaction on SQLite (with its synchronous commit on this machine's disk), and one
// password verification at the interactive Argon2id limits the server uses. Not included: TLS
// (the round trip is plain HTTP on loopback) and PostgreSQL.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/accounts/PasswordHasher.h"
#include "server/http/GameServer.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace deepshot::server;

// A temporary directory removed with everything in it.
struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/deepshot-bench-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void BM_ServerTimeRoundTrip(benchmark::State& state) {
    TempDir dir;
    SqliteStore store(dir.path + "/server.sqlite");
    GameServer game(store);
    httplib::Server server;
    game.install(server);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        for (auto _ : state) {
            auto r = client.Get("/yuenan/melq/gugeeng/v1.0.0/time.php");
            if (!r || r->status != 200) {
                state.SkipWithError("the time request failed");
                break;
            }
            benchmark::DoNotOptimize(r->body.data());
        }
    }
    server.stop();
    thread.join();
}
BENCHMARK(BM_ServerTimeRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RedeemSqlite(benchmark::State& state) {
    TempDir dir;
    SqliteStore store(dir.path + "/server.sqlite");
    store.addCode({"MANY", 12345, 1000000000, std::nullopt});
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string id = "player" + std::to_string(n++);
        store.createAccount(id, "$argon2id$", 0);
        state.ResumeTiming();
        if (store.redeem("MANY", id, 1).status != RedeemStatus::Redeemed) {
            state.SkipWithError("the redeem failed");
            break;
        }
    }
}
BENCHMARK(BM_RedeemSqlite)->Unit(benchmark::kMillisecond);

void BM_PasswordVerify(benchmark::State& state) {
    PasswordHasher hasher;  // interactive limits, as the server runs
    const std::string hash = hasher.hash("correct-horse1");
    for (auto _ : state) {
        if (!hasher.verify(hash, "correct-horse1")) {
            state.SkipWithError("the password did not verify");
            break;
        }
    }
}
BENCHMARK(BM_PasswordVerify)->Unit(benchmark::kMillisecond);

}  // namespace
