#pragma once
// The persistent key/value store: strings and 32-bit integers under string keys,
// one SQLite file. Writes made inside one Group() land together or not at all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vemra {

// How the process store stands; anything but Writable means a save made now
// would not reach the file.
enum class StoreCondition {
    Writable,
    // The file is read, but cannot be written right now (full disk, read-only file
    // or folder, an I/O error). Every write tries the file again.
    ReadOnly,
    // The file cannot be read at all (a folder at its path, no permission); nothing
    // is kept. Every write tries the file again.
    Unreachable,
    // Another running copy holds the file: this run keeps its values in memory only.
    HeldElsewhere,
};

class KeyValueStore {
public:
    // The store the game uses. Open() must have been called; until then an
    // in-memory store serves, so unit tests need no file.
    static KeyValueStore& Instance();
    // Opens (creating if needed) the file at path as the process store. Only a file
    // that is damaged or no database is moved aside and replaced; any other failure
    // leaves it where it is (see StoreCondition).
    static void Open(const std::filesystem::path& path);
    // Replaces the process store by a fresh in-memory one (tests).
    static void OpenInMemory();
    // The default file: $XDG_DATA_HOME/vemra/store.db (or ~/.local/share/...).
    static std::filesystem::path DefaultPath();

    virtual ~KeyValueStore() = default;

    // A key holds one kind of value; read as the other kind it gives the fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
    // Each write says whether it reached the store; inside a group, whether the
    // group can still commit (only Group::End() knows it landed).
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetInt(std::string_view key, int32_t value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;

    virtual StoreCondition condition() const { return StoreCondition::Writable; }

    // Groups the writes made during its lifetime into one transaction.
    // Groups nest; the outermost one commits. A write that fails gives the whole
    // group up: nothing of it lands.
    class Group {
    public:
        explicit Group(KeyValueStore& store = KeyValueStore::Instance());
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        // Ends the group now. True when its writes reached the file (for an inner
        // group: none has failed so far).
        bool End();

    private:
        KeyValueStore& store_;
        bool open_ = true;
        bool result_ = false;
    };

protected:
    virtual void BeginGroup() = 0;
    virtual bool EndGroup() = 0;
};

}  // namespace vemra
