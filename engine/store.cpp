#include "engine/store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>

#include "engine/log.h"
#include "engine/sqlite_store.h"

// Values keep their kind: the value column has no declared type, so SQLite stores
// a bound integer as an integer and a bound text as text. A key holding text reads
// as the fallback through GetInt and vice versa, as an absent key would; HasKey
// answers for either kind.

namespace vemra {

namespace {

std::unique_ptr<KeyValueStore>& current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the file (and any journal beside it) to an unused "<name>.broken-<time>".
// The shared-memory index is only a cache of the log and is removed. Returns the
// new name, or empty when the file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    std::string base = path.string() + ".broken-" + Timestamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec && fs::exists(path)) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    fs::remove(path.string() + "-shm", ec);
    return aside;
}

// Resets a statement when a read or write is done with it, so no read transaction
// stays open (which would hold back the log's checkpoint).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

// --- KeyValueStore --------------------------------------------------------------

KeyValueStore& KeyValueStore::Instance() {
    if (!current()) OpenInMemory();
    return *current();
}

void KeyValueStore::Open(const std::filesystem::path& path) {
    // Close the old connection first: it may be the same file.
    current().reset();
    std::unique_ptr<KeyValueStore> store = SqliteStore::OpenFile(path);
    if (!store) {
        Debug::Log("KeyValueStore: cannot use " + path.string() +
                   "; values are kept in memory for this session only");
        store = SqliteStore::OpenMemory();
        if (!store) throw std::bad_alloc();
    }
    current() = std::move(store);
}

void KeyValueStore::OpenInMemory() {
    current().reset();
    current() = SqliteStore::OpenMemory();
    if (!current()) throw std::bad_alloc();
}

std::filesystem::path KeyValueStore::DefaultPath() {
    namespace fs = std::filesystem;
    // Relative values are to be ignored, as the base-directory convention says.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vemra" / "store.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "vemra" / "store.db";
    return fs::path("vemra") / "store.db";
}

KeyValueStore::Group::Group(KeyValueStore& store) : store_(store) { store_.BeginGroup(); }
KeyValueStore::Group::~Group() { store_.EndGroup(); }

// --- SqliteStore ----------------------------------------------------------------

struct SqliteStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, set, del, begin, commit, rollback}) sqlite3_finalize(s);
    }
};

std::unique_ptr<SqliteStore> SqliteStore::OpenFile(const std::filesystem::path& path,
                                                   int busy_wait_ms) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            Debug::Log("KeyValueStore: cannot create " + path.parent_path().string() + ": " +
                       ec.message());
            return nullptr;
        }
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    store->busy_wait_ms_ = busy_wait_ms;
    std::string error;
    Outcome outcome = store->Connect(path.string(), error);
    if (outcome == Outcome::Ok) return store;
    store->Disconnect();
    if (outcome == Outcome::Busy) {
        // Another process holds it; the file is sound, so it must not be moved.
        Debug::Log("KeyValueStore: " + path.string() + " is in use (" + error + ")");
        return nullptr;
    }

    std::string move_error;
    fs::path aside = MoveAside(path, move_error);
    if (aside.empty()) {
        Debug::Log("KeyValueStore: " + path.string() + " is unusable (" + error +
                   ") and could not be moved aside: " + move_error);
        return nullptr;
    }
    Debug::Log("KeyValueStore: " + path.string() + " is unusable (" + error + "); moved to " +
               aside.string() + " and replaced by a fresh store");
    if (store->Connect(path.string(), error) != Outcome::Ok) {
        store->Disconnect();
        Debug::Log("KeyValueStore: cannot create a fresh " + path.string() + ": " + error);
        return nullptr;
    }
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenMemory() {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    std::string error;
    if (store->Connect(":memory:", error) != Outcome::Ok) {
        Debug::Log("KeyValueStore: cannot open a memory store: " + error);
        return nullptr;
    }
    return store;
}

SqliteStore::~SqliteStore() { Disconnect(); }

void SqliteStore::Disconnect() {
    stmts_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    group_depth_ = 0;
}

SqliteStore::Outcome SqliteStore::Connect(const std::string& target, std::string& error) {
    Disconnect();
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    auto fail = [&](int code) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsBusy(code) ? Outcome::Busy : Outcome::Broken;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_wait_ms_);

    // Statements in the same order as the check: a file that is no database fails
    // at the first of them.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(check);
        return fail(rc);
    }
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(check);
        return fail(rc);
    }
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (result != "ok") {
        error = "quick_check: " + result;
        return Outcome::Broken;
    }

    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)"
                            " WITHOUT ROWID"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    stmts_ = std::make_unique<Statements>();
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const prepared[] = {
        {&stmts_->get, "SELECT value FROM kv WHERE key = ?1"},
        {&stmts_->set, "INSERT INTO kv (key, value) VALUES (?1, ?2)"
                       " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&stmts_->del, "DELETE FROM kv WHERE key = ?1"},
        {&stmts_->begin, "BEGIN IMMEDIATE"},
        {&stmts_->commit, "COMMIT"},
        {&stmts_->rollback, "ROLLBACK"},
    };
    for (const auto& p : prepared) {
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return Outcome::Ok;
}

void SqliteStore::LogError(const char* what, int rc) {
    Debug::Log(std::string("KeyValueStore: ") + what + " failed: " +
               (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) {
    StatementUse use(stmts_->get);
    BindKey(stmts_->get, key);
    int rc = sqlite3_step(stmts_->get);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmts_->get, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmts_->get, 0));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmts_->get, 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return std::string(fallback);
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) {
    StatementUse use(stmts_->get);
    BindKey(stmts_->get, key);
    int rc = sqlite3_step(stmts_->get);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmts_->get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmts_->get, 0);
        // Only SetInt writes integers; anything wider came from elsewhere.
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return fallback;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return fallback;
}

bool SqliteStore::HasKey(std::string_view key) {
    StatementUse use(stmts_->get);
    BindKey(stmts_->get, key);
    int rc = sqlite3_step(stmts_->get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return rc == SQLITE_ROW;
}

void SqliteStore::Write(sqlite3_stmt* stmt, const char* what) {
    StatementUse use(stmt);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) LogError(what, rc);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    BindKey(stmts_->set, key);
    sqlite3_bind_text(stmts_->set, 2, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    Write(stmts_->set, "write");
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    BindKey(stmts_->set, key);
    sqlite3_bind_int64(stmts_->set, 2, value);
    Write(stmts_->set, "write");
}

void SqliteStore::DeleteKey(std::string_view key) {
    BindKey(stmts_->del, key);
    Write(stmts_->del, "delete");
}

void SqliteStore::BeginGroup() {
    if (group_depth_++ > 0) return;
    // When BEGIN fails the group's writes still land, each on its own: a partial
    // group is better than a lost one.
    Write(stmts_->begin, "begin");
}

void SqliteStore::EndGroup() {
    if (group_depth_ == 0 || --group_depth_ > 0) return;
    if (sqlite3_get_autocommit(db_)) return;  // BEGIN failed, or an error rolled it back
    Write(stmts_->commit, "commit");
    // A connection left inside a transaction would hold every later write back
    // from the disk; give this group up instead.
    if (!sqlite3_get_autocommit(db_)) Write(stmts_->rollback, "rollback");
}

}  // namespace vemra
