/*
 * Tests the key-value store on real SQLite files: values and their kinds, grouped writes,
 * reopening, and what remains after a killed process, a damaged file, a foreign lock or a disk
 * that refuses writes. Most tests use the process-wide instance, which Open and OpenInMemory
 * replace; those that need two connections at once use SqliteStore directly. OpenInMemory is also
 * how a test lets go of a file before reopening it, forking or deleting the folder. The log counts
 * as a result: sound operation must leave it empty.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/log.h"
#include "engine/sqlite_store.h"
#include "tests/support/faulty_vfs.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::Clear();
        std::string pattern = (fs::temp_directory_path() / "vemra-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Replacing the instance closes its file under dir_ before the folder is removed.
        KeyValueStore::OpenInMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Debug::SetEcho(true);
    }

    // Searches only what was logged since the last Debug::Clear, so tests clear the log just
    // before the step they watch.
    bool LogMentions(std::string_view word) const {
        for (const auto& line : Debug::Lines())
            if (line.find(word) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
};

// Binary mode, so that files can be compared byte for byte.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StoreTest, RoundTripKeepsValuesAndKinds) {
    KeyValueStore::OpenInMemory();
    auto& store = KeyValueStore::Instance();

    // The fourth pair would break a statement built by pasting text together, so it passes only if
    // keys and values reach SQLite as data. The last pair shows that the empty string is a usable
    // key.
    const struct {
        const char* key;
        const char* text;
    } strings[] = {{"empty", ""},
                   {"plain", "user_status text"},
                   {"utf8", "日本語のテキスト"},
                   {"quote'and\"semicolon; DROP TABLE kv;--", "x'); DELETE FROM kv; --"},
                   {"", "empty key"}};
    const struct {
        const char* key;
        int32_t value;
    } ints[] = {{"zero", 0}, {"neg", -7}, {"min", INT32_MIN}, {"max", INT32_MAX}};

    for (const auto& s : strings) store.SetString(s.key, s.text);
    for (const auto& i : ints) store.SetInt(i.key, i.value);
    // The explicit lengths keep the inner NULs: 7 is three letters, the NUL and three more. Cut at
    // the NUL, the key would become "nul", which must stay absent.
    store.SetString(std::string_view("nul\0key", 7), std::string_view("a\0b", 3));

    for (const auto& s : strings) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(store.HasKey(s.key));
        EXPECT_EQ(store.GetString(s.key, "fallback"), s.text);
        EXPECT_EQ(store.GetInt(s.key, 99), 99) << "text must not read as a number";
    }
    for (const auto& i : ints) {
        SCOPED_TRACE(i.key);
        EXPECT_EQ(store.GetInt(i.key, 99), i.value);
        // The kinds are kept apart both ways: a number does not read as its digits but as the
        // caller's default.
        EXPECT_EQ(store.GetString(i.key, "fallback"), "fallback");
    }
    EXPECT_EQ(store.GetString(std::string_view("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_FALSE(store.HasKey("nul"));

    // Missing keys read as the caller's default.
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetString("missing", "en"), "en");

    // Overwriting may change the kind; deleting brings the default back.
    store.SetString("zero", "now text");
    EXPECT_EQ(store.GetInt("zero", -1), -1);
    EXPECT_EQ(store.GetString("zero"), "now text");
    store.DeleteKey("zero");
    EXPECT_FALSE(store.HasKey("zero"));
    EXPECT_EQ(store.GetString("zero", "gone"), "gone");
    // Deleting a key that is absent is no error, so the log checked next must still be empty.
    store.DeleteKey("never there");
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(StoreTest, InstanceBeforeOpenIsAWorkingMemoryStore) {
    KeyValueStore::OpenInMemory();
    KeyValueStore::Instance().SetInt("a", 1);
    EXPECT_EQ(KeyValueStore::Instance().GetInt("a"), 1);
    // A second call replaces the store and does not reuse the first one, so the value set above is
    // gone.
    KeyValueStore::OpenInMemory();
    EXPECT_FALSE(KeyValueStore::Instance().HasKey("a")) << "a fresh memory store starts empty";
}

TEST_F(StoreTest, OpenCreatesMissingFoldersAndValuesSurviveReopening) {
    fs::path path = dir_ / "deep" / "er" / "store.db";
    KeyValueStore::Open(path);
    EXPECT_TRUE(fs::exists(path));
    KeyValueStore::Instance().SetString("user_status_0", "AAEAAAD/////");
    {
        KeyValueStore::Group group;
        KeyValueStore::Instance().SetInt("master_volume", 3);
        KeyValueStore::Instance().SetInt("language_code", 22);
    }
    // Closes the file, so the values checked below come from disk and not from the instance that
    // wrote them.
    KeyValueStore::OpenInMemory();
    KeyValueStore::Open(path);
    auto& store = KeyValueStore::Instance();
    EXPECT_EQ(store.GetString("user_status_0"), "AAEAAAD/////");
    EXPECT_EQ(store.GetInt("master_volume", 5), 3);
    EXPECT_EQ(store.GetInt("language_code"), 22);
    EXPECT_TRUE(Debug::Lines().empty());
}

// A process that dies without closing anything (a killed game, a power cut as far
// as the file is concerned) keeps everything it had written.
TEST_F(StoreTest, ValuesSurviveAKilledProcess) {
    fs::path path = dir_ / "store.db";
    KeyValueStore::OpenInMemory();  // no connection may cross the fork
    // The child sends one byte once its writes are done, and the parent's read blocks until then,
    // so the kill cannot come too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        KeyValueStore::Open(path);
        auto& store = KeyValueStore::Instance();
        store.SetString("loose", "written alone");
        {
            KeyValueStore::Group group(store);
            store.SetInt("grouped_a", 1);
            store.SetInt("grouped_b", 2);
        }
        // Sent only after the group's scope has closed, since that is where the group commits.
        [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
        // The child must never return into the test framework or run a destructor that would close
        // the store; SIGKILL is its only way out.
        for (;;) pause();
    }
    // The parent's copy of the write end has to go, or the read below would block for good if the
    // child died early, instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer died before writing";
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the child ensures it is gone, and its file locks with it, before the file is
    // opened again.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    KeyValueStore::Open(path);
    auto& store = KeyValueStore::Instance();
    EXPECT_EQ(store.GetString("loose"), "written alone");
    EXPECT_EQ(store.GetInt("grouped_a"), 1);
    EXPECT_EQ(store.GetInt("grouped_b"), 2);
}

TEST_F(StoreTest, UnusableFileIsMovedAsideAndReplaced) {
    // The first case was never a database. The second is one whose start is intact, so the damage
    // lies deeper than the file header.
    const struct {
        const char* name;
        void (*damage)(const fs::path&);
    } cases[] = {
        {"garbage bytes",
         [](const fs::path& path) {
             std::ofstream out(path, std::ios::binary);
             // A fixed seed gives the same garbage on each run.
             std::mt19937 rng(7);
             for (int i = 0; i < 20000; ++i) out.put(static_cast<char>(rng()));
         }},
        {"a real store with pages overwritten",
         [](const fs::path& path) {
             {
                 // The inner scope closes the store before the damage is done, so its contents are
                 // in the main file and no log is left that could supply good pages.
                 auto store = SqliteStore::OpenFile(path);
                 KeyValueStore::Group group(*store);
                 // 2000 values of 100 bytes make some 200 KB, far more than the stretch
                 // overwritten below.
                 for (int i = 0; i < 2000; ++i)
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites bytes 8192 to 20479, three blocks of 4096, and leaves the first two
             // blocks whole.
             io.seekp(4096 * 2);
             for (int i = 0; i < 4096 * 3; ++i) io.put(static_cast<char>(0xa5));
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path sub = dir_ / c.name;
        fs::create_directories(sub);
        fs::path path = sub / "store.db";
        c.damage(path);
        // Read before Open, which moves the file away from this path.
        std::string before = fs::is_regular_file(path) ? ReadBytes(path) : "";
        Debug::Clear();

        KeyValueStore::Open(path);
        auto& store = KeyValueStore::Instance();
        store.SetInt("after", 1);
        EXPECT_EQ(store.GetInt("after"), 1);
        // The replacement starts empty: nothing is carried over from the damaged store, which had
        // this key in the second case.
        EXPECT_FALSE(store.HasKey("key5"));

        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_TRUE(LogMentions("moved to")) << Debug::Lines()[0];

        // The old file is kept, untouched, beside the new one.
        std::vector<fs::path> kept;
        // Only the start of the name is fixed, so the moved file is found by its prefix. Exactly
        // one is expected, and the log must give its full path.
        for (const auto& entry : fs::directory_iterator(sub))
            if (entry.path().filename().string().starts_with("store.db.broken-"))
                kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(LogMentions(kept[0].string()));
        if (!before.empty()) {
            EXPECT_EQ(ReadBytes(kept[0]), before);
        }

        // The replacement is a sound store that opens quietly next time.
        KeyValueStore::OpenInMemory();
        Debug::Clear();
        KeyValueStore::Open(path);
        EXPECT_EQ(KeyValueStore::Instance().GetInt("after"), 1);
        EXPECT_TRUE(Debug::Lines().empty());
        // Lets go of this case's file before the next case begins.
        KeyValueStore::OpenInMemory();
    }
}

TEST_F(StoreTest, NestedGroupsCommitOnlyWithTheOutermost) {
    fs::path path = dir_ / "store.db";
    // Two connections to one file: the writer sees its own open transaction, while the reader sees
    // only what has been committed.
    auto writer = SqliteStore::OpenFile(path);
    auto reader = SqliteStore::OpenFile(path);
    ASSERT_TRUE(writer && reader);
    {
        KeyValueStore::Group outer(*writer);
        writer->SetInt("a", 1);
        {
            KeyValueStore::Group inner(*writer);
            writer->SetInt("b", 2);
        }
        EXPECT_EQ(writer->GetInt("b"), 2) << "a group reads its own writes";
        EXPECT_FALSE(reader->HasKey("a")) << "the inner group must not commit";
        EXPECT_FALSE(reader->HasKey("b"));
        {
            // A further nested group joins the same transaction. Key a is set and deleted within
            // it, so the reader never sees that key at all.
            KeyValueStore::Group again(*writer);
            writer->DeleteKey("a");
        }
        writer->SetInt("c", 3);
    }
    // The outer scope has just closed, so b and c appear together.
    EXPECT_FALSE(reader->HasKey("a"));
    EXPECT_EQ(reader->GetInt("b"), 2);
    EXPECT_EQ(reader->GetInt("c"), 3);

    // Outside a group each write commits by itself.
    writer->SetString("d", "now");
    EXPECT_EQ(reader->GetString("d"), "now");
    EXPECT_TRUE(Debug::Lines().empty());
}

// Another process holding the lock makes writes fail; the failures are logged and
// the store keeps working once the lock is gone.
TEST_F(StoreTest, FailedWritesAreLoggedAndTheStoreCarriesOn) {
    fs::path path = dir_ / "store.db";
    auto store = SqliteStore::OpenFile(path, 20);
    auto other = SqliteStore::OpenFile(path, 20);
    ASSERT_TRUE(store && other);
    store->SetInt("x", 1);
    {
        // SQLite allows one writer at a time. The first write in this group takes that place and
        // keeps it until the scope ends, so writes through store fail meanwhile.
        KeyValueStore::Group holding(*other);
        other->SetInt("other", 1);
        Debug::Clear();
        store->SetInt("x", 2);
        {
            KeyValueStore::Group group(*store);
            store->SetString("y", "lost");
            // Opened after the group has already failed. A nested group must not revive it, so the
            // delete is lost as well and x keeps its value of 1.
            KeyValueStore::Group nested(*store);
            store->DeleteKey("x");
        }
        // The group is given up at its first failure: nothing of it is tried further.
        EXPECT_GE(Debug::Lines().size(), 2u);
        EXPECT_TRUE(LogMentions("KeyValueStore: write failed"));
        EXPECT_EQ(store->GetInt("x"), 1) << "reads go on while another process writes";
    }
    // The holding group has committed and freed the lock. The log is cleared so that the check at
    // the end sees only what the new writes report.
    Debug::Clear();
    {
        KeyValueStore::Group group(*store);
        store->SetInt("x", 3);
        store->SetString("y", "kept");
    }
    // Read through the other connection, which proves that the values reached the file and not
    // just the writer's own view.
    EXPECT_EQ(other->GetInt("x"), 3);
    EXPECT_EQ(other->GetString("y"), "kept");
    EXPECT_EQ(other->GetInt("other"), 1);
    EXPECT_TRUE(Debug::Lines().empty());
}

// A file locked by another running game is sound: it must not be moved aside.
TEST_F(StoreTest, LockedFileIsLeftAlone) {
    fs::path path = dir_ / "store.db";
    // The temporary store is closed at the end of this statement, so the holder below finds the
    // file free.
    SqliteStore::OpenFile(path)->SetInt("x", 1);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // Exclusive locking mode keeps out readers as well as writers, unlike the plain write lock of
    // the previous test. The update stays uncommitted, so x is still 1 on disk.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           " UPDATE kv SET value = 2 WHERE key = 'x'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Debug::Clear();
    auto start = std::chrono::steady_clock::now();
    auto held = SqliteStore::OpenFile(path, 20);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->condition(), StoreCondition::HeldElsewhere);
    EXPECT_TRUE(LogMentions("in use"));
    EXPECT_FALSE(LogMentions("moved"));
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().string().find("broken") != std::string::npos) << entry.path();
    // Writes are refused, not kept in memory as if saved, and none waits long.
    EXPECT_FALSE(held->SetInt("x", 3));
    {
        KeyValueStore::Group group(*held);
        held->SetInt("x", 4);
        // End tells the caller whether the group was committed, which a destructor could not
        // report.
        EXPECT_FALSE(group.End());
    }
    // The default comes back: the file cannot be read while it is held, and the refused 3 and 4
    // must not show up as if stored.
    EXPECT_EQ(held->GetInt("x", -1), -1);
    // The clock started before the open, so the open and all the refused calls together must take
    // less than a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the rollback alone does not give up the file lock; closing the
    // connection does.
    sqlite3_close(holder);
    // Once the other copy lets go, the next write reaches the file.
    EXPECT_TRUE(held->SetInt("y", 5));
    EXPECT_EQ(held->condition(), StoreCondition::Writable);
    // The holder's 2 was rolled back and the refused writes were dropped, so the first value is
    // still there.
    EXPECT_EQ(held->GetInt("x"), 1);
    // Closed first, so that the last check reads y from the file through a new connection.
    held.reset();
    EXPECT_EQ(SqliteStore::OpenFile(path)->GetInt("y"), 5);
}

// Only a damaged file is moved aside. A full disk, a read-only folder or file, or a
// folder at the path keeps the file and what it holds: it is read if it can be,
// writes are refused (never reported as landed), and tried again when made.
TEST_F(StoreTest, AStoreThatCannotBeWrittenIsKeptReadAndTriedAgain) {
    using store_faults::Fault;
    const struct {
        const char* name;
        Fault fault;
        bool wal_left;  // the last run was killed: its log is still beside the file
    } cases[] = {
        {"full disk", Fault::FullDisk, false},
        {"full disk, log left", Fault::FullDisk, true},
        {"read-only folder", Fault::ReadOnlyFolder, false},
        {"read-only folder, log left", Fault::ReadOnlyFolder, true},
        {"read-only file", Fault::ReadOnlyFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path sub = dir_ / c.name;
        fs::create_directories(sub);
        fs::path path = sub / "store.db";
        {
            auto store = SqliteStore::OpenFile(path);
            store->SetString("user_status_1", "slot save");
            store->SetInt("master_volume", 2);
            if (c.wal_left) {
                // A process that dies without closing leaves its commits in the log.
                store.reset();
                // The store was closed just above, so no open connection crosses the fork and the
                // child has the file to itself.
                pid_t pid = fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    sqlite3* raw = nullptr;
                    sqlite3_open(path.c_str(), &raw);
                    // With automatic checkpoints off, the committed 3 stays in the log and is not
                    // copied into the main file, which still holds 2.
                    sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0;"
                                      " UPDATE kv SET value = 3 WHERE key = 'master_volume'",
                                 nullptr, nullptr, nullptr);
                    // Leaves without closing raw, because a clean close would fold the log into
                    // the main file and delete it. It also skips the exit handlers inherited from
                    // the test process.
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(pid, &status, 0), pid);
                // Makes sure that the case is what its name says; with no log beside the file it
                // would repeat the plain one.
                ASSERT_TRUE(fs::exists(path.string() + "-wal"));
            }
        }
        // The 3 exists only in the log, so reading it back below proves that the log is honoured
        // even when nothing can be written.
        const int32_t volume = c.wal_left ? 3 : 2;
        std::set<std::string> before;
        for (const auto& e : fs::directory_iterator(sub)) before.insert(e.path().filename().string());

        // Created after the file has been prepared, so the faults touch only the opening and the
        // calls that follow.
        store_faults::FaultyVfs vfs;
        vfs.fault = c.fault;
        Debug::Clear();
        KeyValueStore::Open(path);
        auto& store = KeyValueStore::Instance();
        EXPECT_EQ(store.condition(), StoreCondition::ReadOnly);
        EXPECT_FALSE(LogMentions("moved"));
        EXPECT_EQ(store.GetString("user_status_1"), "slot save") << "the saves are still read";
        EXPECT_EQ(store.GetInt("master_volume"), volume);
        EXPECT_FALSE(store.SetString("user_status_1", "newer"));
        {
            KeyValueStore::Group group(store);
            store.SetInt("master_volume", 4);
            EXPECT_FALSE(group.End());
        }
        // After a refused single write and a refused group, reads still give what is on disk, not
        // "newer" or 4.
        EXPECT_EQ(store.GetString("user_status_1"), "slot save");
        EXPECT_EQ(store.GetInt("master_volume"), volume);
        EXPECT_EQ(store.condition(), StoreCondition::ReadOnly);
        for (const auto& e : fs::directory_iterator(sub))
            EXPECT_FALSE(e.path().filename().string().find("broken") != std::string::npos) << e.path();

        // The disk has room again (the folder is writable again): the next save lands.
        vfs.fault = Fault::None;
        // The write itself makes the new attempt: the same instance becomes writable with no call
        // to Open in between.
        EXPECT_TRUE(store.SetString("user_status_1", "newest"));
        EXPECT_EQ(store.condition(), StoreCondition::Writable);
        KeyValueStore::OpenInMemory();
        KeyValueStore::Open(path);
        EXPECT_EQ(KeyValueStore::Instance().GetString("user_status_1"), "newest");
        // Still the old volume: the refused 4 was not queued and did not slip in with the later
        // save.
        EXPECT_EQ(KeyValueStore::Instance().GetInt("master_volume"), volume);
        // Lets go of the file before vfs leaves scope at the end of this pass.
        KeyValueStore::OpenInMemory();
    }
}

TEST_F(StoreTest, AFolderAtTheStorePathIsLeftAlone) {
    fs::path path = dir_ / "store.db";
    // The path itself becomes a folder; the one inside it shows later that its contents were left
    // in place.
    fs::create_directories(path / "inside");
    Debug::Clear();
    KeyValueStore::Open(path);
    auto& store = KeyValueStore::Instance();
    // Differs from ReadOnly in that there is no store here to read, so reads give the caller's
    // default.
    EXPECT_EQ(store.condition(), StoreCondition::Unreachable);
    EXPECT_FALSE(store.SetInt("after", 1));
    EXPECT_EQ(store.GetInt("after", -1), -1) << "a refused write is not kept as if it had landed";
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    EXPECT_FALSE(LogMentions("moved"));
    // The folder goes away: the next write makes the store.
    fs::remove_all(path);
    // The instance opened while the folder was in the way creates the file on this write; no new
    // Open is needed.
    EXPECT_TRUE(store.SetInt("after", 2));
    EXPECT_EQ(store.condition(), StoreCondition::Writable);
    KeyValueStore::OpenInMemory();
    KeyValueStore::Open(path);
    EXPECT_EQ(KeyValueStore::Instance().GetInt("after"), 2);
}

// A writer killed at any moment during a burst of grouped writes leaves each key
// either as the last committed group wrote it or as the group before: all the keys
// of a group carry one generation.
TEST_F(StoreTest, KilledWriterLeavesEveryGroupWholeOrAbsent) {
    constexpr int kKeys = 50;
    // Kill times run from at once to 17 ms, plus up to 500 microseconds of chance, so that the
    // trials cut the writer off at different points of its work.
    const int delays_us[] = {0, 300, 1000, 2500, 4000, 7000, 11000, 17000};
    // Seeded afresh on each run, so repeated runs try other moments.
    std::mt19937 rng(std::random_device{}());
    KeyValueStore::OpenInMemory();  // no connection may cross the fork

    for (int trial = 0; trial < static_cast<int>(std::size(delays_us)); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        // Each trial has its own file, so no generation from an earlier trial can be mistaken for
        // a new one.
        fs::path path = dir_ / ("burst" + std::to_string(trial) + ".db");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            KeyValueStore::Open(path);
            auto& store = KeyValueStore::Instance();
            for (int32_t generation = 1;; ++generation) {
                {
                    KeyValueStore::Group group(store);
                    for (int k = 0; k < kKeys; ++k) {
                        // Odd keys hold the generation as a number and even keys as text, so both
                        // kinds are covered by the same group.
                        if (k % 2)
                            store.SetInt("k" + std::to_string(k), generation);
                        else
                            store.SetString("k" + std::to_string(k), std::to_string(generation));
                    }
                }
                // Signalled once the first group has committed, so the parent can insist on
                // finding generation 1 or later.
                if (generation == 1) {
                    [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
                    close(ready[1]);
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer died before its first group";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(
            delays_us[trial] + std::uniform_int_distribution<int>(0, 500)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Rules out a writer that crashed or left by itself, which would make the trial
        // meaningless.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself";

        Debug::Clear();
        KeyValueStore::Open(path);
        EXPECT_TRUE(Debug::Lines().empty()) << "a killed writer must not damage the file";
        auto& store = KeyValueStore::Instance();
        // k1 is odd and so a number. Its generation becomes the measure for all the other keys.
        int32_t generation = store.GetInt("k1", -1);
        EXPECT_GE(generation, 1);
        std::string mixed;
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "k" + std::to_string(k);
            std::string seen = k % 2 ? std::to_string(store.GetInt(key, -1))
                                     : store.GetString(key, "none");
            // Collects each key that differs, so one failure shows the whole pattern. With k1 at 7
            // and k2 left at 6, the text would be " k2=6".
            if (seen != std::to_string(generation)) mixed += " " + key + "=" + seen;
        }
        EXPECT_EQ(mixed, "") << "keys not of generation " << generation;
        KeyValueStore::OpenInMemory();
    }
}

TEST_F(StoreTest, DefaultPathFollowsTheDataHomeConvention) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps an
    // unset variable distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME");
    auto home = saved("HOME");

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path("/data/home/vemra/store.db"));
    // A relative value counts as not set, so the path is built from HOME, just as when the
    // variable is missing.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path("/home/player/.local/share/vemra/store.db"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultPath(), fs::path("/home/player/.local/share/vemra/store.db"));

    // The checks above are EXPECTs, which do not return early, so the environment is put back even
    // after a mismatch.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
}  // namespace vemra
