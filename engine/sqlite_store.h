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
    // How long a statement waits for another process's lock before it fails.
    static constexpr int kBusyWaitMs = 2000;

    // Opens path, creating it and its folders when missing. A file that cannot be
    // opened or fails its quick_check is renamed to "<name>.broken-<time>" (with
    // its write-ahead log) and replaced by a fresh store. Returns null only when
    // not even a fresh file can be made (no disk, no permission); the caller then
    // falls back to memory. A file another process holds locked past the wait is
    // left alone (null as well).
    static std::unique_ptr<SqliteStore> OpenFile(const std::filesystem::path& path,
                                                 int busy_wait_ms = kBusyWaitMs);
    static std::unique_ptr<SqliteStore> OpenMemory();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = "") override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    const std::filesystem::path& path() const { return path_; }  // empty in memory

protected:
    void BeginGroup() override;
    void EndGroup() override;

private:
    enum class Outcome { Ok, Broken, Busy };
    struct Statements;

    SqliteStore() = default;
    Outcome Connect(const std::string& target, std::string& error);
    void Disconnect();
    void Write(sqlite3_stmt* stmt, const char* what);
    void LogError(const char* what, int rc);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    std::filesystem::path path_;
    int group_depth_ = 0;
    int busy_wait_ms_ = kBusyWaitMs;
};

}  // namespace vemra
