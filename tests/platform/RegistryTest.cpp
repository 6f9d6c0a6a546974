/*
 * Tests the registry through its public calls and through the bytes it leaves on disk. The fixture
 * tests share one pattern: write through one Registry on a file in a temporary folder, then open a
 * second Registry, or a helper process, on the same path, so that what is checked came from the
 * file and not from memory. The format tests skip the file and hand byte arrays straight to
 * Serialize and Parse, with small builders that lay out headers and 32-bit fields by hand. The
 * last test checks where the default file lives and the mode of its folder.
 */
#include "platform/Registry.h"

#include "platform/AtomicFile.h"

#include "support/TempDir.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Platform::Registry;
using Platform::RegistryKey;
using Platform::RegistryValue;
namespace Format = Platform::RegistryFormat;

constexpr const char* kAppKey = "SOFTWARE\\NemtraxOlvun\\Krespol";
// A direct subkey of kAppKey, so writing here also creates kAppKey, and enumerating kAppKey lists
// "Test3D".
constexpr const char* kTestKey = "SOFTWARE\\NemtraxOlvun\\Krespol\\Test3D";

struct ChildResult
{
    // Stays -1 unless the child exits normally, so a crash cannot pass for exit code 0.
    int exitCode = -1;
    std::string output;
};

// Runs the helper program as a new process and collects its standard output.
ChildResult RunHelper(const std::vector<std::string>& args)
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // These pointers refer to the strings in args, which live on in the child's copy of memory
        // until execv replaces it. The first entry is the program's own path, and execv needs the
        // null pointer at the end to find where the list stops.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PLOX_REGISTRY_HELPER));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(PLOX_REGISTRY_HELPER, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[256];
    ssize_t n;
    // Read returns 0 only once every write end is closed. The parent closed its own above, so the
    // loop ends when the child exits. Reading before waitpid matters: a child with more output
    // than the pipe holds would block, and the parent would wait for it forever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed execv shows up as 127 and death by a signal as -1, so a test that expects 0 fails
    // in both cases.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class RegistryTest : public ::testing::Test
{
protected:
    // Must be declared before file, whose initialiser calls it: members are initialised in
    // declaration order. Each test gets a fresh fixture, and so a folder without a registry file.
    PloxTest::TempDir dir;
    std::string file = dir.File("registry.dat");
};

TEST_F(RegistryTest, ValueWrittenByOneProcessIsReadByAnother)
{
    {
        // The enclosing block destroys this Registry before the helper starts, so the helper can
        // depend only on what reached the disk.
        Registry registry(file);
        ASSERT_TRUE(registry.WriteString(kTestKey, "FailureReason", "no device"));
        ASSERT_TRUE(registry.WriteInt32(kAppKey, "MusicVolume", 85));
    }
    const ChildResult text = RunHelper({"read", file, kTestKey, "FailureReason"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.output, "no device");
    const ChildResult number = RunHelper({"readint", file, kAppKey, "MusicVolume"});
    EXPECT_EQ(number.exitCode, 0);
    EXPECT_EQ(number.output, "85");

    // And the other way: a value the child writes is read here, next to the
    // values written before, and its new subkey enumerates.
    ASSERT_EQ(RunHelper({"write", file, "SOFTWARE\\NemtraxOlvun\\Krespol\\Extra", "Is3D", "1"}).exitCode, 0);
    Registry reread(file);
    std::string value;
    EXPECT_TRUE(reread.ReadString("SOFTWARE\\NemtraxOlvun\\Krespol\\Extra", "Is3D", value));
    EXPECT_EQ(value, "1");
    // Test3D was created first but is expected second: the order does not follow creation.
    EXPECT_EQ(reread.EnumerateSubkeys(kAppKey), (std::vector<std::string>{"Extra", "Test3D"}));
    EXPECT_EQ(RunHelper({"subkeys", file, kAppKey}).output, "Extra\nTest3D\n");
}

TEST_F(RegistryTest, FileIsPrivateToTheUserAndNoTemporaryFilesRemain)
{
    Registry registry(file);
    ASSERT_TRUE(registry.WriteString(kAppKey, "Name", "a"));
    // The second write replaces an existing file where the first created one, so a temporary file
    // left by either path would show in the count below.
    ASSERT_TRUE(registry.WriteString(kAppKey, "Name", "b"));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask 07777 also covers the set-user, set-group and sticky bits, so none of these may be
    // set either.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(RegistryTest, TypedValuesReadOnlyAsTheirType)
{
    Registry registry(file);
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    // The explicit length 3 keeps the zero byte and the "b"; built from the literal alone, the
    // string would end after "a".
    ASSERT_TRUE(registry.WriteString(kAppKey, "Text", std::string("a\0b", 3)));
    // Four different bytes with the top bit set, so a swapped byte order or a signed conversion
    // would change the result.
    ASSERT_TRUE(registry.WriteInt32(kAppKey, "Number", 0xFEDCBA98u));
    ASSERT_TRUE(registry.WriteBinary(kAppKey, "Blob", bytes));

    Registry reread(file);
    std::string text;
    std::uint32_t number = 0;
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(reread.ReadString(kAppKey, "Text", text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_TRUE(reread.ReadInt32(kAppKey, "Number", number));
    EXPECT_EQ(number, 0xFEDCBA98u);
    EXPECT_TRUE(reread.ReadBinary(kAppKey, "Blob", blob));
    EXPECT_EQ(blob, bytes);

    // A value of another type, a missing value and a missing key all give false; the reader does
    // not convert between types.
    EXPECT_FALSE(reread.ReadInt32(kAppKey, "Text", number));
    EXPECT_FALSE(reread.ReadString(kAppKey, "Number", text));
    EXPECT_FALSE(reread.ReadBinary(kAppKey, "Missing", blob));
    EXPECT_FALSE(reread.ReadString("SOFTWARE\\Nobody", "Text", text));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    Registry registry(file);
    ASSERT_TRUE(registry.WriteInt32("Software\\App", "Volume", 1));
    // Differs from the first write only in case, so it must overwrite that value: the number
    // becomes 2, while the listings below still show "Software" and "Volume".
    ASSERT_TRUE(registry.WriteInt32("SOFTWARE\\APP", "VOLUME", 2));
    std::uint32_t number = 0;
    EXPECT_TRUE(registry.ReadInt32("software\\app", "volume", number));
    EXPECT_EQ(number, 2u);
    // The empty path stands for the root key.
    EXPECT_EQ(registry.EnumerateSubkeys(""), std::vector<std::string>{"Software"});
    EXPECT_EQ(registry.EnumerateValues("software\\app"), std::vector<std::string>{"Volume"});
}

TEST_F(RegistryTest, DeleteValueAndKey)
{
    Registry registry(file);
    ASSERT_TRUE(registry.WriteString(kTestKey, "Version", "1"));
    ASSERT_TRUE(registry.WriteString(kAppKey, "Is3D", "1"));
    EXPECT_TRUE(registry.DeleteValue(kAppKey, "is3d"));
    // The value went with the call above, which spelled it "is3d"; deleting what is not there
    // reports false.
    EXPECT_FALSE(registry.DeleteValue(kAppKey, "Is3D"));
    // Takes the whole subtree, kTestKey included, but leaves the parent SOFTWARE in place even
    // though it is now empty.
    EXPECT_TRUE(registry.DeleteKey("SOFTWARE\\NemtraxOlvun"));
    EXPECT_FALSE(registry.KeyExists(kTestKey));
    EXPECT_TRUE(registry.KeyExists("SOFTWARE"));
    // The root cannot be deleted.
    EXPECT_FALSE(registry.DeleteKey(""));

    Registry reread(file);
    EXPECT_FALSE(reread.KeyExists("SOFTWARE\\NemtraxOlvun"));
    EXPECT_TRUE(reread.KeyExists("SOFTWARE"));
}

TEST_F(RegistryTest, InvalidKeyPathsAreRefused)
{
    Registry registry(file);
    // A leading, a trailing and a doubled separator: each leaves an empty name in the path.
    for (const char* path : {"\\SOFTWARE", "SOFTWARE\\", "A\\\\B"})
    {
        EXPECT_FALSE(registry.WriteString(path, "x", "y")) << path;
        EXPECT_FALSE(registry.CreateKey(path)) << path;
    }
    // A refused call must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RegistryTest, FailedSaveKeepsThePreviousContents)
{
    // The parent folder is not created here, so the save has nowhere to put its file.
    const std::string blocked = dir.File("missing-folder/registry.dat");
    Registry registry(blocked);
    EXPECT_FALSE(registry.WriteString(kAppKey, "Name", "x"));
    // The change must be undone in memory too, or this Registry would report a key that the disk
    // does not have.
    EXPECT_FALSE(registry.KeyExists(kAppKey));
}

// Values written together are one save (one replacement of the file, with its syncs), and all
// of them or none are kept.
TEST_F(RegistryTest, ValuesWrittenTogetherAreOneSaveAndAllOrNone)
{
    Registry registry(file);
    int replacements = 0;
    Platform::ReplaceFaults counting;
    // Counts completed renames, which is how the test tells one save from three. The hook refers
    // to a local variable, so it has to be cleared before the test returns; the checks in between
    // are EXPECT, which do not return early and skip that.
    counting.afterRename = [&replacements](std::size_t) { ++replacements; };
    Platform::SetReplaceFaultsForTests(counting);
    EXPECT_TRUE(registry.WriteValues(kTestKey, {{"Version", Platform::Int32Value(2)},
                                                {"DisplayGUID", Platform::BinaryValue({1, 2, 3})},
                                                {"FailureReason", Platform::StringValue("none")}}));
    EXPECT_EQ(replacements, 1);
    // One character over the limit. The "Warning" value ahead of it is valid on its own, so it is
    // missing afterwards only if the set is refused as a whole.
    const std::string tooLong(Format::kMaxNameLength + 1, 'n');
    EXPECT_FALSE(registry.WriteValues(kTestKey, {{"Warning", Platform::StringValue("w")},
                                                 {tooLong, Platform::Int32Value(1)}}));
    EXPECT_EQ(replacements, 1);
    Platform::SetReplaceFaultsForTests({});

    Registry reread(file);
    std::uint32_t version = 0;
    std::vector<std::uint8_t> guid;
    std::string failure;
    std::string warning;
    EXPECT_TRUE(reread.ReadInt32(kTestKey, "Version", version));
    EXPECT_EQ(version, 2u);
    EXPECT_TRUE(reread.ReadBinary(kTestKey, "DisplayGUID", guid));
    EXPECT_EQ(guid, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(reread.ReadString(kTestKey, "FailureReason", failure));
    EXPECT_EQ(failure, "none");
    EXPECT_FALSE(reread.ReadString(kTestKey, "Warning", warning)) << "a refused set keeps none of its values";
}

TEST_F(RegistryTest, WriterRefusesWhatTheReaderWould)
{
    Registry registry(file);
    ASSERT_TRUE(registry.WriteString(kAppKey, "Name", "kept"));
    // A value the file limit cannot hold, and values that only together pass it.
    EXPECT_FALSE(registry.WriteBinary(kAppKey, "Big", std::vector<std::uint8_t>(Format::kMaxFileSize + 1)));
    // One half fits. Two halves take up the limit, give or take a byte, before header, counts and
    // names are added, so the second must be refused.
    const std::vector<std::uint8_t> half(Format::kMaxFileSize / 2);
    ASSERT_TRUE(registry.WriteBinary(kAppKey, "Half1", half));
    EXPECT_FALSE(registry.WriteBinary(kAppKey, "Half2", half));
    std::vector<std::uint8_t> refused;
    EXPECT_FALSE(registry.ReadBinary(kAppKey, "Half2", refused));
    // Whatever was written reads back on the next start.
    Registry reread(file);
    EXPECT_EQ(reread.GetLoadError(), "");
    std::string name;
    EXPECT_TRUE(reread.ReadString(kAppKey, "Name", name));
    EXPECT_EQ(name, "kept");
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(reread.ReadBinary(kAppKey, "Half1", bytes));
    EXPECT_EQ(bytes.size(), half.size());
    EXPECT_FALSE(reread.ReadBinary(kAppKey, "Half2", bytes));
}

TEST_F(RegistryTest, StaleTemporariesOfAKilledWriterAreRemovedAtStart)
{
    // The three files separate the two conditions for removal: stale is old and has a matching
    // name, fresh has such a name but is new, and other is as old as stale but has a suffix of
    // seven characters instead of six.
    const std::string stale = dir.Write("registry.dat.tmp-Ab12Cd", "half written");
    const std::string fresh = dir.Write("registry.dat.tmp-Xy34Zw", "another writer at work");
    const std::string other = dir.Write("registry.dat.tmp-notours", "kept");
    // The first entry is the access time, left as it is by UTIME_OMIT; the second sets the
    // modification time one hour back.
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), old, 0), 0);
    Registry registry(file);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(RegistryTest, DamagedFileIsReportedAndKeptAside)
{
    // The length 15 is 8 header bytes plus the 7 of "garbage"; it is given because the header
    // contains zero bytes. The header is valid, so the damage lies in the body: "garb" is read as
    // a value count, with only three bytes after it.
    const std::string damaged("PXRG\x01\0\0\0garbage", 15);
    dir.Write("registry.dat", damaged);
    Registry registry(file);
    EXPECT_NE(registry.GetLoadError().find("settings file"), std::string::npos) << registry.GetLoadError();
    EXPECT_TRUE(registry.EnumerateSubkeys("").empty());
    ASSERT_TRUE(registry.WriteString(kAppKey, "Name", "fresh"));
    // The damaged bytes must survive unchanged beside the new file once a write has replaced the
    // original.
    EXPECT_EQ(PloxTest::ReadFileBytes(file + ".corrupt"), damaged);
    Registry reread(file);
    EXPECT_EQ(reread.GetLoadError(), "");
    EXPECT_TRUE(reread.KeyExists(kAppKey));
}

// A small tree with the edge cases of the format: a value with an empty name, a value without
// data, and a key that holds both values and a subkey.
RegistryKey SampleTree()
{
    RegistryKey root;
    RegistryKey& app = root.subkeys["SOFTWARE"].subkeys["App"];
    app.values["Text"] = RegistryValue{1, {'h', 'i'}};
    app.values[""] = RegistryValue{4, {1, 0, 0, 0}};
    app.subkeys["Test3D"].values["Warning"] = RegistryValue{3, {}};
    return root;
}

TEST(RegistryFormatTest, RoundTripsATree)
{
    const RegistryKey root = SampleTree();
    const std::vector<std::uint8_t> bytes = Format::Serialize(root);
    RegistryKey parsed;
    std::string error;
    ASSERT_TRUE(Format::Parse(bytes.data(), bytes.size(), parsed, error)) << error;
    EXPECT_EQ(parsed, root);
}

TEST(RegistryFormatTest, EveryTruncationIsRejected)
{
    const std::vector<std::uint8_t> bytes = Format::Serialize(SampleTree());
    // Stops one short of the full size, which is the one length that parses.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        RegistryKey parsed;
        std::string error;
        EXPECT_FALSE(Format::Parse(bytes.data(), size, parsed, error)) << size;
        EXPECT_FALSE(error.empty());
        // A failed parse must not hand back a partly built tree.
        EXPECT_TRUE(parsed.subkeys.empty());
    }
}

// The magic followed by version 1 as a 32-bit number, low byte first. The cases below append a
// body to it.
std::vector<std::uint8_t> Header()
{
    return {'P', 'X', 'R', 'G', 1, 0, 0, 0};
}

// Appends v as four bytes, lowest first: 2 becomes 2, 0, 0, 0.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

TEST(RegistryFormatTest, MalformedFilesGiveClearErrors)
{
    struct Case
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        // A part of the error text, not the whole message.
        const char* expected;
    };
    std::vector<Case> cases;
    // Apart from the magic this is a valid empty file, version 1 with no values and no subkeys, so
    // only the magic can be at fault.
    cases.push_back({"bad magic", {'X', 'X', 'R', 'G', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "bad magic"});
    {
        std::vector<std::uint8_t> b = {'P', 'X', 'R', 'G'};
        Put(b, 2);
        Put(b, 0);
        Put(b, 0);
        cases.push_back({"future version", b, "unsupported version 2"});
    }
    {
        auto b = Header();
        // No bytes follow, so the count has to be checked against what is left of the file before
        // it is used to reserve memory or to loop.
        Put(b, 0xFFFFFFFFu);
        cases.push_back({"huge value count", b, "value count exceeds"});
    }
    {
        auto b = Header();
        Put(b, 1);
        Put(b, 0);         // empty name
        Put(b, 1);         // type
        Put(b, 0x7FFFFFF); // data length beyond the file
        Put(b, 0);
        cases.push_back({"value data past end", b, "value data runs past"});
    }
    {
        auto b = Header();
        Put(b, 0);
        // One subkey, whose name length is 0 and whose own two counts are 0, so the empty name is
        // the only error.
        Put(b, 1);
        Put(b, 0); // empty key name
        Put(b, 0);
        Put(b, 0);
        cases.push_back({"empty key name", b, "empty key name"});
    }
    {
        auto b = Header();
        Put(b, 0);
        Put(b, 2);
        // Each key is a name length of 3, the name, no values and no subkeys. The names differ
        // only in case, which makes them the same key.
        for (const char* name : {"Abc", "aBC"})
        {
            Put(b, 3);
            b.insert(b.end(), name, name + 3);
            Put(b, 0);
            Put(b, 0);
        }
        cases.push_back({"duplicate key", b, "duplicate key name"});
    }
    {
        auto b = Header();
        Put(b, 0);
        Put(b, 0);
        // The two zero counts above already complete an empty tree, so this byte belongs to
        // nothing.
        b.push_back(0);
        cases.push_back({"trailing byte", b, "unexpected bytes"});
    }
    {
        // 70 nested keys named "k": deeper than any real key path.
        auto b = Header();
        // Each level has no values and one subkey with a name of length 1. The two zero counts
        // after the loop close the innermost key, so the bytes are well formed and only the depth
        // is refused.
        for (int depth = 0; depth < 70; ++depth)
        {
            Put(b, 0);
            Put(b, 1);
            Put(b, 1);
            b.push_back('k');
        }
        Put(b, 0);
        Put(b, 0);
        cases.push_back({"deep nesting", b, "nested too deeply"});
    }
    for (const Case& c : cases)
    {
        RegistryKey parsed;
        std::string error;
        EXPECT_FALSE(Format::Parse(c.bytes.data(), c.bytes.size(), parsed, error)) << c.label;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
    }
}

TEST(RegistryDefaultPathTest, LivesInThePrivateConfigFolder)
{
    PloxTest::TempDir config;
    ScopedEnv env("XDG_CONFIG_HOME", config.Path().string());
    // No Registry is constructed in this test, so the folder checked below must have been created
    // by this call.
    const std::string path = Registry::DefaultFilePath("Vendor/Product");
    EXPECT_EQ(path, config.File("Vendor/Product/registry.dat"));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(config.File("Vendor/Product").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
