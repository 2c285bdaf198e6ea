#pragma once
// The SQLite side of KeyValueStore. Engine-private: the game reaches the store
// through KeyValueStore::Instance(); tests open a second connection with this.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vemra {

class SqliteStore final : public KeyValueStore {
public:
    // How long a statement waits for another process's lock before it fails. The
    // frame loop waits with it, so it is short: a save then reports failure.
    static constexpr int kBusyWaitMs = 100;

    // Opens path, creating it and its folders when missing. Only a file SQLite
    // calls damaged or no database, or one that fails its quick_check, is renamed
    // to "<name>.broken-<time>" (with its write-ahead log) and replaced by a fresh
    // store. Any other failure leaves the file alone: it is read read-only if it
    // can be (ReadOnly), else nothing is read (Unreachable, or HeldElsewhere when
    // another process holds it locked); writes then fail, each trying the file
    // again first. Returns null only when not even a memory database can be made.
    static std::unique_ptr<SqliteStore> OpenFile(const std::filesystem::path& path,
                                                 int busy_wait_ms = kBusyWaitMs);
    static std::unique_ptr<SqliteStore> OpenMemory();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = "") override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;

    StoreCondition condition() const override { return condition_; }
    const std::filesystem::path& path() const { return path_; }  // empty in memory

protected:
    void BeginGroup() override;
    bool EndGroup() override;

private:
    enum class Outcome { Ok, Broken, Busy, Failed };
    // Exclusive: read and write, holding the file alone, so no shared-memory index is
    // needed; Immutable: the file as it lies, without its log or locks.
    enum class Access { ReadWrite, ReadOnly, Exclusive, Immutable };
    struct Statements;
    struct Connection;

    SqliteStore() = default;
    static Outcome Connect(Connection& c, const std::string& target, Access access,
                           int busy_wait_ms, std::string& error);
    void Adopt(Connection&& c, StoreCondition condition);
    // The file, for reading only; false when not even that works.
    bool OpenForReading(Connection& c);
    // A store that cannot be written tries its file again; true when writable.
    bool EnsureWritable();
    // False (and the write is not made) when the store or the group cannot take it.
    bool MayWrite(const char* what);
    bool Write(sqlite3_stmt* stmt, const char* what);
    bool Step(sqlite3_stmt* stmt, const char* what);
    void LogError(const char* what, int rc);
    void Refused(const char* what);

    std::unique_ptr<Connection> conn_;
    std::filesystem::path path_;
    StoreCondition condition_ = StoreCondition::Writable;
    int group_depth_ = 0;
    bool group_failed_ = false;
    bool refusal_logged_ = false;
    bool exclusive_ = false;  // the connection holds the file alone
    int busy_wait_ms_ = kBusyWaitMs;
};

}  // namespace vemra
