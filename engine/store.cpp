#include "engine/store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>
#include <utility>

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
// Only these say the file itself is bad; everything else (a full disk, no
// permission, a lock, an I/O error) says nothing about what the file holds.
bool IsDamaged(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

const char* ConditionName(StoreCondition c) {
    switch (c) {
        case StoreCondition::Writable: return "writable";
        case StoreCondition::ReadOnly: return "read-only";
        case StoreCondition::Unreachable: return "unreachable";
        case StoreCondition::HeldElsewhere: return "held by another process";
    }
    return "?";
}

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
    if (!store) throw std::bad_alloc();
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
KeyValueStore::Group::~Group() { End(); }

bool KeyValueStore::Group::End() {
    if (open_) {
        open_ = false;
        result_ = store_.EndGroup();
    }
    return result_;
}

// --- SqliteStore ----------------------------------------------------------------

struct SqliteStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

// One database handle and its statements; closing finalizes them first.
struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    Statements stmts;

    Connection() = default;
    Connection(Connection&& o) noexcept
        : db(std::exchange(o.db, nullptr)), stmts(std::exchange(o.stmts, Statements{})) {}
    Connection& operator=(Connection&&) = delete;
    ~Connection() { Close(); }
    void Close() {
        for (sqlite3_stmt** s : {&stmts.get, &stmts.set, &stmts.del, &stmts.begin, &stmts.commit,
                                 &stmts.rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

std::unique_ptr<SqliteStore> SqliteStore::OpenFile(const std::filesystem::path& path,
                                                   int busy_wait_ms) {
    namespace fs = std::filesystem;
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    store->busy_wait_ms_ = busy_wait_ms;
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        // Not fatal by itself: what follows finds out what can still be done.
        if (ec)
            Debug::Log("KeyValueStore: cannot create " + path.parent_path().string() + ": " +
                       ec.message());
    }

    std::string error;
    Connection c;
    Outcome outcome = Connect(c, path.string(), Access::ReadWrite, busy_wait_ms, error);
    if (outcome == Outcome::Ok) {
        const bool read_only = sqlite3_db_readonly(c.db, "main") == 1;
        if (read_only) Debug::Log("KeyValueStore: " + path.string() + " opens read-only");
        store->Adopt(std::move(c), read_only ? StoreCondition::ReadOnly : StoreCondition::Writable);
        return store;
    }
    c.Close();

    if (outcome == Outcome::Broken) {
        std::string move_error;
        fs::path aside = MoveAside(path, move_error);
        if (aside.empty()) {
            Debug::Log("KeyValueStore: " + path.string() + " is unusable (" + error +
                       ") and could not be moved aside: " + move_error);
        } else {
            Debug::Log("KeyValueStore: " + path.string() + " is unusable (" + error +
                       "); moved to " + aside.string() + " and replaced by a fresh store");
            if (Connect(c, path.string(), Access::ReadWrite, busy_wait_ms, error) == Outcome::Ok) {
                store->Adopt(std::move(c), StoreCondition::Writable);
                return store;
            }
            c.Close();
            Debug::Log("KeyValueStore: cannot create a fresh " + path.string() + ": " + error);
        }
    } else if (outcome == Outcome::Busy) {
        // Another process holds it; the file is sound, so it must not be moved.
        Debug::Log("KeyValueStore: " + path.string() + " is in use (" + error + ")");
    } else {
        // The file stays where it is; read what can be read.
        Debug::Log("KeyValueStore: " + path.string() + " cannot be written (" + error + ")");
        if (store->OpenForReading(c)) {
            store->Adopt(std::move(c), StoreCondition::ReadOnly);
            return store;
        }
    }
    // Nothing of the file can be read: values live in memory, and writes keep
    // trying the file.
    if (Connect(c, ":memory:", Access::ReadWrite, busy_wait_ms, error) != Outcome::Ok) return nullptr;
    store->Adopt(std::move(c), outcome == Outcome::Busy ? StoreCondition::HeldElsewhere
                                                        : StoreCondition::Unreachable);
    return store;
}

bool SqliteStore::OpenForReading(Connection& c) {
    // Without a shared-memory index (a full disk cannot grow one, a read-only folder
    // cannot make one) the log is still read by a connection that holds the file
    // alone; as a last resort the file is read as it lies, without its log.
    for (Access access : {Access::ReadOnly, Access::Exclusive, Access::Immutable}) {
        std::string error;
        if (Connect(c, path_.string(), access, busy_wait_ms_, error) == Outcome::Ok) {
            exclusive_ = access == Access::Exclusive;
            static const char* const kHow[] = {"", "", " (holding it alone)", " (as it lies, without its log)"};
            Debug::Log("KeyValueStore: " + path_.string() + " is read only" + kHow[static_cast<int>(access)] +
                       "; progress is not saved until it can be written");
            return true;
        }
        c.Close();
    }
    exclusive_ = false;
    return false;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenMemory() {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    std::string error;
    Connection c;
    if (Connect(c, ":memory:", Access::ReadWrite, kBusyWaitMs, error) != Outcome::Ok) {
        Debug::Log("KeyValueStore: cannot open a memory store: " + error);
        return nullptr;
    }
    store->Adopt(std::move(c), StoreCondition::Writable);
    return store;
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Adopt(Connection&& c, StoreCondition condition) {
    conn_ = std::make_unique<Connection>(std::move(c));
    condition_ = condition;
}

SqliteStore::Outcome SqliteStore::Connect(Connection& c, const std::string& target, Access access,
                                          int busy_wait_ms, std::string& error) {
    c.Close();
    std::string name = target;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::Exclusive) flags = SQLITE_OPEN_READWRITE;
    if (access == Access::ReadOnly || access == Access::Immutable) flags = SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        // In a URI only these would not stand for themselves.
        name = "file:";
        for (char ch : target) {
            if (ch == '%' || ch == '?' || ch == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
                name += hex;
            } else {
                name += ch;
            }
        }
        name += "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr);
    auto fail = [&](int code) {
        error = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
        if (IsBusy(code)) return Outcome::Busy;
        return IsDamaged(code) ? Outcome::Broken : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, busy_wait_ms);
    if (access == Access::Exclusive) {
        rc = sqlite3_exec(c.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // Statements in the same order as the check: a file that is no database fails
    // at the first of them.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &check, nullptr);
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

    if (access != Access::ReadWrite) {
        // A file with no table yet reads as empty.
        sqlite3_prepare_v3(c.db, "SELECT value FROM kv WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &c.stmts.get, nullptr);
        return Outcome::Ok;
    }

    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)"
                            " WITHOUT ROWID"}) {
        rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const prepared[] = {
        {&c.stmts.get, "SELECT value FROM kv WHERE key = ?1"},
        {&c.stmts.set, "INSERT INTO kv (key, value) VALUES (?1, ?2)"
                       " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&c.stmts.del, "DELETE FROM kv WHERE key = ?1"},
        {&c.stmts.begin, "BEGIN IMMEDIATE"},
        {&c.stmts.commit, "COMMIT"},
        {&c.stmts.rollback, "ROLLBACK"},
    };
    for (const auto& p : prepared) {
        rc = sqlite3_prepare_v3(c.db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return Outcome::Ok;
}

bool SqliteStore::EnsureWritable() {
    if (condition_ == StoreCondition::Writable) return true;
    if (path_.empty()) return false;
    // Try the file again. The old connection keeps serving reads until a new one
    // works, unless it holds the file alone; then it must let go first.
    if (exclusive_) conn_->Close();
    Connection c;
    std::string error;
    if (Connect(c, path_.string(), Access::ReadWrite, busy_wait_ms_, error) == Outcome::Ok &&
        sqlite3_db_readonly(c.db, "main") != 1) {
        Debug::Log("KeyValueStore: " + path_.string() + " can be written again");
        exclusive_ = false;
        Adopt(std::move(c), StoreCondition::Writable);
        refusal_logged_ = false;
        return true;
    }
    c.Close();
    if (exclusive_ && !OpenForReading(*conn_)) {
        Connect(*conn_, ":memory:", Access::ReadWrite, busy_wait_ms_, error);
        condition_ = StoreCondition::Unreachable;
    }
    return false;
}

void SqliteStore::LogError(const char* what, int rc) {
    Debug::Log(std::string("KeyValueStore: ") + what + " failed: " +
               (conn_ && conn_->db ? sqlite3_errmsg(conn_->db) : sqlite3_errstr(rc)));
}

void SqliteStore::Refused(const char* what) {
    if (refusal_logged_) return;
    refusal_logged_ = true;
    Debug::Log(std::string("KeyValueStore: ") + what + " refused: the store is " +
               ConditionName(condition_));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) {
    sqlite3_stmt* get = conn_->stmts.get;
    if (!get) return std::string(fallback);
    StatementUse use(get);
    BindKey(get, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW && sqlite3_column_type(get, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get, 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return std::string(fallback);
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) {
    sqlite3_stmt* get = conn_->stmts.get;
    if (!get) return fallback;
    StatementUse use(get);
    BindKey(get, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW && sqlite3_column_type(get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(get, 0);
        // Only SetInt writes integers; anything wider came from elsewhere.
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return fallback;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return fallback;
}

bool SqliteStore::HasKey(std::string_view key) {
    sqlite3_stmt* get = conn_->stmts.get;
    if (!get) return false;
    StatementUse use(get);
    BindKey(get, key);
    int rc = sqlite3_step(get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read", rc);
    return rc == SQLITE_ROW;
}

bool SqliteStore::Step(sqlite3_stmt* stmt, const char* what) {
    StatementUse use(stmt);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    LogError(what, rc);
    // A write that failed for any reason but a lock means the file cannot take
    // writes now; reads go on from this connection, the next write tries again.
    if (!IsBusy(rc) && !path_.empty()) condition_ = StoreCondition::ReadOnly;
    return false;
}

bool SqliteStore::MayWrite(const char* what) {
    if (group_depth_ > 0) return !group_failed_;
    if (EnsureWritable()) return true;
    Refused(what);
    return false;
}

bool SqliteStore::Write(sqlite3_stmt* stmt, const char* what) {
    if (Step(stmt, what)) return true;
    if (group_depth_ > 0) group_failed_ = true;
    return false;
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (!MayWrite("write")) return false;
    sqlite3_stmt* set = conn_->stmts.set;
    BindKey(set, key);
    sqlite3_bind_text(set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return Write(set, "write");
}

bool SqliteStore::SetInt(std::string_view key, int32_t value) {
    if (!MayWrite("write")) return false;
    sqlite3_stmt* set = conn_->stmts.set;
    BindKey(set, key);
    sqlite3_bind_int64(set, 2, value);
    return Write(set, "write");
}

bool SqliteStore::DeleteKey(std::string_view key) {
    if (!MayWrite("delete")) return false;
    sqlite3_stmt* del = conn_->stmts.del;
    BindKey(del, key);
    return Write(del, "delete");
}

void SqliteStore::BeginGroup() {
    if (group_depth_ > 0) {
        ++group_depth_;
        return;
    }
    group_failed_ = !MayWrite("write") || !Step(conn_->stmts.begin, "begin");
    group_depth_ = 1;
}

bool SqliteStore::EndGroup() {
    if (group_depth_ == 0) return false;
    if (--group_depth_ > 0) return !group_failed_;
    sqlite3* db = conn_->db;
    bool landed = !group_failed_;
    if (landed && !sqlite3_get_autocommit(db)) landed = Step(conn_->stmts.commit, "commit");
    else if (landed) landed = false;  // an error rolled the transaction back
    // A connection left inside a transaction would hold every later write back
    // from the disk; give this group up instead.
    if (!sqlite3_get_autocommit(db) && conn_->stmts.rollback)
        Step(conn_->stmts.rollback, "rollback");
    group_failed_ = false;
    return landed;
}

}  // namespace vemra
