#pragma once
// The persistent key/value store: strings and 32-bit integers under string keys,
// one SQLite file. Writes made inside one Group() land together or not at all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vemra {

class KeyValueStore {
public:
    // The store the game uses. Open() must have been called; until then an
    // in-memory store serves, so unit tests need no file.
    static KeyValueStore& Instance();
    // Opens (creating if needed) the file at path as the process store. A file
    // that cannot be opened or fails its check is moved aside and replaced.
    static void Open(const std::filesystem::path& path);
    // Replaces the process store by a fresh in-memory one (tests).
    static void OpenInMemory();
    // The default file: $XDG_DATA_HOME/vemra/store.db (or ~/.local/share/...).
    static std::filesystem::path DefaultPath();

    virtual ~KeyValueStore() = default;

    // A key holds one kind of value; read as the other kind it gives the fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Groups the writes made during its lifetime into one transaction.
    // Groups nest; the outermost one commits.
    class Group {
    public:
        explicit Group(KeyValueStore& store = KeyValueStore::Instance());
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        KeyValueStore& store_;
    };

protected:
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;
};

}  // namespace vemra
