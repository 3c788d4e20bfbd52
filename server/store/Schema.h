#pragma once

namespace deepshot::server {

// The tables of both stores, in the SQL they share. A change adds a step here and raises
// kSchemaVersion; a store applies the steps above the version it finds, in one transaction.
constexpr int kSchemaVersion = 2;

constexpr const char* kSchemaSteps[] = {
    // 1: the first schema.
    "CREATE TABLE switches (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE announcements (version INTEGER PRIMARY KEY, title TEXT NOT NULL,"
    " content TEXT NOT NULL);"
    "CREATE TABLE catch_tables (idx INTEGER PRIMARY KEY, reply TEXT NOT NULL);"
    "CREATE TABLE shop (name TEXT PRIMARY KEY, start INTEGER NOT NULL, url TEXT NOT NULL);"
    "CREATE TABLE accounts (user_id TEXT PRIMARY KEY, password_hash TEXT NOT NULL,"
    " created_at BIGINT NOT NULL);"
    "CREATE TABLE account_progress (user_id TEXT NOT NULL REFERENCES accounts(user_id),"
    " field TEXT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (user_id, field));"
    "CREATE TABLE login_guard (user_id TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
    " window_start BIGINT NOT NULL, locked_until BIGINT NOT NULL);"
    "CREATE TABLE codes (code TEXT PRIMARY KEY, result BIGINT NOT NULL,"
    " uses_left INTEGER NOT NULL, expires_at BIGINT);"
    "CREATE TABLE redemptions (code TEXT NOT NULL REFERENCES codes(code),"
    " user_id TEXT NOT NULL REFERENCES accounts(user_id), redeemed_at BIGINT NOT NULL,"
    " confirmed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (code, user_id));",
    // 2: the sandbox web shop's orders.
    "CREATE TABLE orders (id TEXT PRIMARY KEY, device_no TEXT NOT NULL, item INTEGER NOT NULL,"
    " amount BIGINT NOT NULL, state TEXT NOT NULL, created_at BIGINT NOT NULL);"
    "CREATE INDEX orders_by_device ON orders (device_no, state);",
};

static_assert(sizeof(kSchemaSteps) / sizeof(kSchemaSteps[0]) == kSchemaVersion,
              "one schema step per version");

}  // namespace deepshot::server
